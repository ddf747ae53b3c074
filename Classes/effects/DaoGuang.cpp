#include "effects/DaoGuang.h"

#include "effects/EffectFrames.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"

bool DaoGuang::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kWidth, kHeight);
}

void DaoGuang::onEnter()
{
    engine::LayerColor::onEnter();
    if (_started) return;
    _started = true;
    if (engine::Sprite* flash = effectframes::cornerSprite("daoguang_01.png", "DaoGuang")) {
        addChild(flash);
        flash->runAction(engine::Animate::create(effectframes::animationOf(effectframes::numbered("daoguang_0", 1, 3), 0.1f)));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime),
                                       engine::CallFunc::create([this] { removeFromParent(); })));
}

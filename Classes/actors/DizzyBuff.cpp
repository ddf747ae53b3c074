/*
 * Shows a spinning three-frame picture on a see-through layer and takes itself off its parent when
 * its time is up.
 */
#include "actors/DizzyBuff.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

namespace {
constexpr float kLifetime = 4.0f;
}

bool DizzyBuff::init()
{
    // The size is set at creation because Enemy::vertigo() reads the width to centre the stars
    // before adding them.
    return initWithColor(engine::Color4B(0, 0, 0, 0), 65, 23);
}

void DizzyBuff::onEnter()
{
    engine::LayerColor::onEnter();
    // onEnter() runs again if the node is put back on a stage; a second picture and a second
    // removal would then pile up.
    if (_started) return;
    _started = true;
    setContentSize(engine::Size(65, 23));
    _sprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create("yun_00.png"));
    if (_sprite) {
        _sprite->setAnchorPoint(engine::Vec2(0, 0));
        addChild(_sprite.get());
        engine::Animation* spin = engine::Animation::create();
        for (const char* frame : {"yun_00.png", "yun_01.png", "yun_02.png"}) spin->addSpriteFrameWithFileName(frame);
        spin->setDelayPerUnit(0.1f);
        _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
    } else {
        engine::logError("DizzyBuff: no picture yun_00.png; the stun shows nothing");
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime),
                                       engine::CallFunc::create([this] { removeFromParent(); })));
}

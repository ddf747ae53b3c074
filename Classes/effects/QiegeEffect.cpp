/*
 * Shows a transparent 100 by 100 layer that, on its first entry, starts a loop of five pictures at
 * 0.1 s each and schedules its own removal after 0.5 s, the length of one pass.
 */
#include "effects/QiegeEffect.h"

#include "effects/EffectFrames.h"
#include "engine/actions/Animate.h"
#include "engine/actions/TimingActions.h"

bool QiegeEffect::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kSide, kSide);
}

void QiegeEffect::onEnter()
{
    engine::LayerColor::onEnter();
    if (_started) return;
    _started = true;
    if (engine::Sprite* cut = effectframes::cornerSprite("xixiao_01.png", "QiegeEffect")) {
        addChild(cut);
        cut->runAction(engine::RepeatForever::create(
            engine::Animate::create(effectframes::animationOf(effectframes::numbered("xixiao_0", 1, 5), 0.1f))));
    }
    effectframes::removeAfter(this, kLifetime);
}

/*
 * Plays a short spark animation on a child sprite and takes the layer off its parent after
 * kLifetime seconds, whether or not the picture could be loaded.
 */
#include "actors/MaimBuff.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

namespace {
constexpr float kLifetime = 4.0f;
const char* const kLastFrame = "can_03.png";
}

bool MaimBuff::init()
{
    return initWithColor(engine::Color4B(0, 255, 255, 0), 64, 25);
}

void MaimBuff::onEnter()
{
    engine::LayerColor::onEnter();
    // Entering again must not add a second sprite or a second removal timer.
    if (_started) return;
    _started = true;
    // The sprite starts as the last frame, so that picture stays once the animation is over: 4
    // frames of 0.2 s make 0.8 s of sparks, then about 3.2 s of stillness.
    _sprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create(kLastFrame));
    if (_sprite) {
        setContentSize(_sprite->getContentSize());
        _sprite->setAnchorPoint(engine::Vec2(0, 0));
        _sprite->setPosition(engine::Vec2(0, 0));
        addChild(_sprite.get());
        engine::Animation* sparks = engine::Animation::create();
        for (const char* frame : {"can_00.png", "can_01.png", "can_02.png", "can_03.png"})
            sparks->addSpriteFrameWithFileName(frame);
        sparks->setDelayPerUnit(0.2f);
        _sprite->runAction(engine::Animate::create(sparks));
    } else {
        engine::logError("MaimBuff: no picture %s; the paralysis shows nothing", kLastFrame);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime),
                                       engine::CallFunc::create([this] { removeFromParent(); })));
}

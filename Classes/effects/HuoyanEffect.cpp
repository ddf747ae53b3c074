/*
 * Loops a three-frame flame from the moment the layer first enters the scene. The sprite is loaded
 * in init() but becomes a child only in onEnter(), so the counted reference keeps it alive in
 * between. There is no timer: the flame lasts as long as its parent keeps it.
 */
#include "effects/HuoyanEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

namespace {
const char* const kFirstPicture = "paodan_00.png";
constexpr float kSecondsPerFrame = 0.15f;
}

bool HuoyanEffect::init()
{
    if (!engine::Layer::init()) return false;
    _sprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create(kFirstPicture));
    if (_sprite) {
        _sprite->setAnchorPoint(engine::Vec2(0, 0));
    } else {
        // A missing picture does not fail init(), so the rocket still gets a valid layer, of zero
        // size and with nothing to draw.
        engine::logError("HuoyanEffect: no picture %s; the rocket flies without its flame", kFirstPicture);
        setContentSize(engine::Size());
    }
    return true;
}

void HuoyanEffect::onEnter()
{
    engine::Layer::onEnter();
    if (_started || !_sprite) return;
    _started = true;
    setContentSize(_sprite->getContentSize());
    _sprite->setPosition(engine::Vec2(0, 0));
    addChild(_sprite.get());
    engine::Animation* flame = engine::Animation::create();
    for (const char* frame : {"paodan_00.png", "paodan_01.png", "paodan_02.png"}) flame->addSpriteFrameWithFileName(frame);
    flame->setDelayPerUnit(kSecondsPerFrame);
    flame->setRestoreOriginalFrame(true);
    // One round takes 0.45 s, three frames at 0.15 s.
    _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(flame)));
}

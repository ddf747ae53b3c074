/*
 * Loops a four-picture arrow. init() creates the sprite from the first picture and takes over its
 * size, while show(), run on the first entry, adds it as a child and starts the animation. A
 * missing picture leaves an empty layer of size 0 but does not make the creation fail.
 */
#include "menus/ArrowEffect.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace {
const char* const kFrames[] = {"zhizhen_00.png", "zhizhen_01.png", "zhizhen_02.png", "zhizhen_03.png"};
constexpr float kSecondsPerFrame = 0.1f;
} // namespace

bool ArrowEffect::init()
{
    if (!engine::Layer::init()) return false;
    // Built here rather than in show() so the owner can read the arrow's size
    // before it enters the stage.
    _sprite = engine::RefPtr<engine::Sprite>(engine::Sprite::create(kFrames[0]));
    if (_sprite) {
        setContentSize(_sprite->getContentSize());
    } else {
        engine::logError("ArrowEffect: no picture %s; the guide arrow stays empty", kFrames[0]);
        setContentSize(engine::Size(0, 0));
    }
    return true;
}

void ArrowEffect::onEnter()
{
    engine::Layer::onEnter();
    if (!_shown) show();
}

void ArrowEffect::show()
{
    _shown = true;
    // The parent check keeps a repeated direct call from adding the sprite or starting the loop a
    // second time.
    if (!_sprite || _sprite->getParent()) return;
    _sprite->setPosition(engine::Vec2(0, 0));
    addChild(_sprite.get());

    engine::Animation* animation = engine::Animation::create();
    for (const char* frame : kFrames) animation->addSpriteFrameWithFileName(frame);
    // Four pictures at 0.1 s each make one pass last 0.4 s.
    animation->setDelayPerUnit(kSecondsPerFrame);
    animation->setRestoreOriginalFrame(true);
    _sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

/*
 * Builds the pieces that effect layers combine: a list of picture names becomes an animation,
 * which the caller runs on a corner sprite, while a timed action takes the effect away.
 */
#include "effects/EffectFrames.h"

#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"

namespace effectframes {

std::vector<std::string> numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> frames;
    // Both ends are included and nothing is padded: "baodian_0" with 1 to 3 gives baodian_01.png
    // to baodian_03.png. A last number below the first gives an empty list.
    for (int i = first; i <= last; ++i) frames.push_back(prefix + std::to_string(i) + ".png");
    return frames;
}

engine::Animation* animationOf(const std::vector<std::string>& frames, float delay, bool restoreFirst)
{
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& frame : frames) animation->addSpriteFrameWithFileName(frame);
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restoreFirst);
    return animation;
}

void removeAfter(engine::Node* effect, float seconds)
{
    // The timer is an action of the effect itself, so stopping all of the effect's actions also
    // cancels its removal.
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                               engine::CallFuncN::create([](engine::Node* node) { node->removeFromParent(); })));
}

engine::Sprite* cornerSprite(const std::string& picture, const char* effectName)
{
    engine::Sprite* sprite = engine::Sprite::create(picture);
    // Callers have to check for null before adding the sprite or running anything on it.
    if (!sprite) {
        engine::logError("%s: no picture %s; the effect shows nothing", effectName, picture.c_str());
        return nullptr;
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(engine::Vec2(0, 0));
    return sprite;
}

} // namespace effectframes

/*
 * Plays a two-stage looping animation on a transparent layer, then removes the layer. Entering the
 * scene starts one sequence that shows the aura, waits, swaps it for the fade, waits again and
 * leaves the parent. A stage whose picture is missing shows nothing, but the timing stays the
 * same.
 */
#include "effects/BingDuEffect.h"

#include "effects/EffectFrames.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"

namespace {
constexpr float kSecondsPerFrame = 0.15f;

engine::Sprite* loopingSprite(const char* prefix, int frames)
{
    engine::Sprite* sprite = effectframes::cornerSprite(std::string(prefix) + "1.png", "BingDuEffect");
    if (sprite) {
        // The loop never ends by itself; dropSprite() ends it. Eight aura frames at 0.15 s make a
        // 1.2 s round, so 3 s holds two and a half rounds, while the four fade frames need 0.6 s
        // and their 0.5 s stage ends within the first round.
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(
            effectframes::animationOf(effectframes::numbered(prefix, 1, frames), kSecondsPerFrame))));
    }
    return sprite;
}
} // namespace

bool BingDuEffect::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kWidth, kHeight);
}

void BingDuEffect::onEnter()
{
    engine::LayerColor::onEnter();
    // Entering the scene again must not start a second sequence beside the first.
    if (_started) return;
    _started = true;
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { startAura(); }),
                                       engine::DelayTime::create(kAuraSeconds),
                                       engine::CallFunc::create([this] {
                                           dropSprite(_aura);
                                           startFade();
                                       }),
                                       engine::DelayTime::create(kFadeSeconds),
                                       engine::CallFunc::create([this] {
                                           dropSprite(_fade);
                                           removeFromParent();
                                       })));
}

void BingDuEffect::startAura()
{
    _aura = loopingSprite("chixu_0", 8);
    if (_aura) addChild(_aura);
}

void BingDuEffect::startFade()
{
    _fade = loopingSprite("xiaoshi_0", 4);
    if (_fade) addChild(_fade);
}

void BingDuEffect::dropSprite(engine::Sprite*& sprite)
{
    // Null when the picture did not load. The pointer comes by reference so that the member is
    // cleared together with the child and cannot outlive it.
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->removeFromParent();
    sprite = nullptr;
}

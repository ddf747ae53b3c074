/*
 * Plays an aiming reticle in three timed phases on a transparent layer. One sequence, started on
 * first entry, calls the phases after waits of 0.5, 1.5 and 1.5 s and then removes the layer.
 * aim() has to come first, because it creates the container that shake() moves and the parts that
 * blink() flashes.
 */
#include "effects/JingZhunEffect.h"

#include "data/GameTool.h"
#include "effects/EffectFrames.h"
#include "engine/actions/Actions.h"

#include <vector>

namespace {
constexpr float kConvergeSeconds = 0.5f;
constexpr float kConvergedScale = 0.8f;
constexpr float kShakeStepSeconds = 0.2f;
constexpr float kBlinkSeconds = 0.5f;
constexpr int kBlinks = 4;
} // namespace

bool JingZhunEffect::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kSide, kSide);
}

void JingZhunEffect::onEnter()
{
    engine::LayerColor::onEnter();
    if (_started) return;
    _started = true;
    runAction(engine::Sequence::create(
        engine::CallFunc::create([this] { aim(); }), engine::DelayTime::create(kConvergeSeconds),
        engine::CallFunc::create([this] { shake(); }), engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this] { blink(); }), engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this] { removeFromParent(); })));
}

void JingZhunEffect::aim()
{
    GameTool* tool = GameTool::sharedGameTool();
    const float r1 = static_cast<float>(tool->randomBetweenInt(40, 0));
    const float r2 = static_cast<float>(tool->randomBetweenInt(40, 0));
    const float r3 = static_cast<float>(tool->randomBetweenInt(40, 0));
    _container = engine::Layer::create();
    _container->setContentSize(engine::Size(kSide, kSide));
    addChild(_container);
    // Three random numbers are shared crosswise among six coordinates. With r1 = 10, r2 = 20 and
    // r3 = 30 the parts start at (54.5, 64), (175.5, 74) and (130, 166), then all move to the
    // meeting point.
    const engine::Vec2 starts[3] = {{r1 + 44.5f, r2 + 44}, {r2 + 155.5f, r3 + 44}, {r3 + 100, r1 + 156}};
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        engine::Sprite* part = effectframes::cornerSprite("Precision_04.png", "JingZhunEffect");
        _parts[i] = part;
        // The slot stays null when the picture is missing, and blink() skips it.
        if (!part) continue;
        part->setPosition(starts[i]);
        _container->addChild(part);
        part->runAction(engine::Spawn::create(engine::MoveTo::create(kConvergeSeconds, engine::Vec2(kMeetX, kMeetY)),
                                              engine::ScaleTo::create(kConvergeSeconds, kConvergedScale)));
    }
}

void JingZhunEffect::shake()
{
    if (!_container) return;
    // Each pair of steps cancels out, and so do their reversed copies, so the container ends where
    // it began. Eight moves of 0.2 s take 1.6 s, so the last one runs 0.1 s into the blink phase;
    // that does no harm, as the shake moves the container and the blink acts on the parts.
    const engine::Vec2 steps[4] = {{20, 0}, {-20, 0}, {0, 20}, {0, -20}};
    std::vector<engine::FiniteTimeAction*> moves;
    for (const engine::Vec2& step : steps) moves.push_back(engine::MoveBy::create(kShakeStepSeconds, step));
    for (const engine::Vec2& step : steps) moves.push_back(engine::MoveBy::create(kShakeStepSeconds, step)->reverse());
    _container->runAction(engine::Sequence::create(moves));
}

void JingZhunEffect::blink()
{
    for (engine::Sprite* part : _parts) {
        // Four blinks fill the first 0.5 s of a 1.5 s phase; the reticle then rests for the last
        // second before it is removed.
        if (part) part->runAction(engine::Blink::create(kBlinkSeconds, kBlinks));
    }
}

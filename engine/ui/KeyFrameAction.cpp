/*
 * Plays one property's key frames on a node. create() copies the track and derives the duration
 * from its last key; update() turns the elapsed share into a frame number, finds the keys around
 * it and hands a value to apply(), which writes it to the target. No position is remembered
 * between updates, so each one works from its time alone.
 */
#include "engine/ui/KeyFrameAction.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace ui {

namespace {

// Rounds to the nearest whole number; clamping first keeps large values from wrapping, so 300
// gives 255.
std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

KeyFrameAction* KeyFrameAction::create(const layout::AnimationTrack& track)
{
    auto* action = new (std::nothrow) KeyFrameAction();
    if (action && action->initWithTrack(track)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool KeyFrameAction::initWithTrack(const layout::AnimationTrack& track)
{
    if (track.keys.empty()) {
        return false;
    }
    _track = track;
    _lastFrame = track.keys.back().frame;
    return initWithDuration(static_cast<float>(_lastFrame) / layout::AnimationData::kFramesPerSecond);
}

KeyFrameAction* KeyFrameAction::clone() const { return create(_track); }

void KeyFrameAction::update(float time)
{
    const float frame = std::clamp(time, 0.0f, 1.0f) * static_cast<float>(_lastFrame);
    const auto& keys = _track.keys;
    if (frame < static_cast<float>(keys.front().frame)) {
        return;
    }
    // The last key at or before the frame.
    std::size_t index = 0;
    // Of several keys on one frame the last wins. When the loop stops before the final key, the
    // next key lies strictly after the frame, so the division below is never by zero.
    while (index + 1 < keys.size() && static_cast<float>(keys[index + 1].frame) <= frame) {
        ++index;
    }
    if (index + 1 == keys.size() || _track.property == layout::AnimatedProperty::Visible) {
        apply(keys[index].value);
        return;
    }
    // Keys at frames 20 and 40 with values 0 and 100 give t = 0.5 and a value of 50 at frame 30.
    const layout::KeyFrame& from = keys[index];
    const layout::KeyFrame& to = keys[index + 1];
    const float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
    float value[3];
    for (int i = 0; i < 3; ++i) {
        value[i] = from.value[i] + (to.value[i] - from.value[i]) * t;
    }
    apply(value);
}

void KeyFrameAction::apply(const float value[3])
{
    Node* target = getTarget();
    if (!target) {
        return;
    }
    switch (_track.property) {
    case layout::AnimatedProperty::Position:
        target->setPosition(Vec2(value[0], value[1]));
        break;
    case layout::AnimatedProperty::Scale:
        target->setScaleX(value[0]);
        target->setScaleY(value[1]);
        break;
    case layout::AnimatedProperty::Rotation:
        target->setRotation(value[0]);
        break;
    case layout::AnimatedProperty::Opacity:
        target->setOpacity(toByte(value[0]));
        break;
    case layout::AnimatedProperty::Visible:
        target->setVisible(value[0] != 0);
        break;
    case layout::AnimatedProperty::Color:
        target->setColor(Color3B(toByte(value[0]), toByte(value[1]), toByte(value[2])));
        break;
    }
}

} // namespace ui
} // namespace engine

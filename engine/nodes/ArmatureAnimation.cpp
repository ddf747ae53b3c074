/*
 * Starts movements on a playback state and turns playback events into calls to the listeners that
 * were set. playByIndex passes the request to the playback, then counts it and tells the armature;
 * update goes straight to the armature, and deliver makes at most one callback per event. The
 * armature is not retained, so once detach has cleared the pointer, update and deliver do nothing.
 */
#include "engine/nodes/ArmatureAnimation.h"

#include "engine/nodes/Armature.h"

#include <new>

namespace engine {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature, const ArmatureData* data)
{
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (!animation) {
        return nullptr;
    }
    animation->_armature = armature;
    animation->_data = data;
    animation->_playback.setData(data);
    animation->autorelease();
    return animation;
}

void ArmatureAnimation::playByIndex(int index, int blendInFrames, int durationFrames, int loop, int easing)
{
    // A refused request returns before the count moves, so a dispatch that compares getPlayCount
    // does not take itself as superseded.
    if (!_playback.play(index, blendInFrames, durationFrames, loop, easing)) {
        return;
    }
    ++_playCount;
    if (_armature) {
        _armature->movementChanged();
    }
}

void ArmatureAnimation::update(float dt)
{
    if (_armature) {
        _armature->update(dt);
    }
}

std::size_t ArmatureAnimation::getMovementCount() const
{
    return _data ? _data->getMovements().size() : 0;
}

void ArmatureAnimation::deliver(const ArmatureEvent& event)
{
    if (!_armature) {
        return;
    }
    if (event.kind == ArmatureEvent::Kind::Frame) {
        if (_onFrameEvent) {
            // A copy: the listener may replace itself.
            FrameEventCallback callback = _onFrameEvent;
            callback(_armature, event.frameEventName);
        }
        return;
    }
    if (!_onMovementEvent) {
        return;
    }
    const MovementEventType type = event.kind == ArmatureEvent::Kind::Start      ? MovementEventType::Start
                                   : event.kind == ArmatureEvent::Kind::Complete ? MovementEventType::Complete
                                                                                 : MovementEventType::LoopComplete;
    // Copied as well, since a listener that calls setMovementEventCallFunc would otherwise destroy
    // the function being run.
    MovementEventCallback callback = _onMovementEvent;
    callback(_armature, type, event.movementName);
}

} // namespace engine

/*
 * Drives one movement at a time over an ArmatureData and keeps the resulting pose. play only
 * records the settings and the pose to blend from; the work happens in advance, which turns
 * seconds into frames and goes from Blending to Playing to Finished. Time left over from the
 * blend-in flows into the movement within the same call. Each step appends its events to the
 * caller's list and samples the pose at the eased play head.
 */
#include "engine/formats/armature/ArmaturePlayback.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

ArmaturePlayback::ArmaturePlayback(const ArmatureData* data)
{
    setData(data);
}

// Forgets any movement in progress and returns to the setup pose; with null data the pose is empty
// and play fails.
void ArmaturePlayback::setData(const ArmatureData* data)
{
    _data = data;
    _phase = Phase::Idle;
    _movementIndex = -1;
    _pose.clear();
    if (_data) {
        setupPose(*_data, _pose);
    }
}

// Null until something is played. The advance path dereferences the result untested: it runs only
// outside Idle, and only play leaves Idle, after checking the index.
const MovementData* ArmaturePlayback::movement() const
{
    if (!_data || _movementIndex < 0 || static_cast<std::size_t>(_movementIndex) >= _data->getMovements().size()) {
        return nullptr;
    }
    return &_data->getMovements()[static_cast<std::size_t>(_movementIndex)];
}

const std::string& ArmaturePlayback::getCurrentMovementName() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const MovementData* current = movement();
    return current ? current->name : none;
}

bool ArmaturePlayback::play(int index, int blendInFrames, int durationFrames, int loop, int easing)
{
    if (!_data || index < 0 || static_cast<std::size_t>(index) >= _data->getMovements().size()) {
        logError("armature %s: no movement %d (it has %zu)", _data ? _data->getName().c_str() : "(none)", index,
                 _data ? _data->getMovements().size() : std::size_t{0});
        return false;
    }
    const MovementData& next = _data->getMovements()[static_cast<std::size_t>(index)];
    _movementIndex = index;
    _blendInFrames = static_cast<float>(blendInFrames < 0 ? next.blendIn : blendInFrames);
    _loop = loop < 0 ? next.loop : loop > 0;
    const int playedDuration = durationFrames > 0 ? durationFrames : next.duration;
    // A 30-frame movement stretched to 60 frames runs at speed 0.5. The test avoids dividing by
    // zero when the movement has no length and no duration was given.
    _speed = playedDuration > 0 ? static_cast<float>(next.duration) / static_cast<float>(playedDuration) : 1.0f;
    ArmatureEasing chosen = next.easing;
    if (easing != kMovementOwnEasing && easingFromCode(easing, chosen) && chosen == ArmatureEasing::Hold) {
        chosen = next.easing;
    }
    _easing = chosen;
    // Copies the pose as shown now, so interrupting a movement, even halfway through its own
    // blend-in, continues without a jump in transform or colour.
    _blendSource = _pose;
    _blendElapsed = 0;
    _position = 0;
    _phase = Phase::Blending;
    return true;
}

void ArmaturePlayback::advance(float seconds, std::vector<ArmatureEvent>& events)
{
    if (!_data || _phase == Phase::Idle || _phase == Phase::Finished) {
        return;
    }
    // Negative, infinite or NaN time counts as zero; the pose is still refreshed.
    float frames = std::isfinite(seconds) && seconds > 0 ? seconds * _data->getFrameRate() : 0.0f;
    if (_phase == Phase::Blending) {
        _blendElapsed += frames;
        // The strict comparison lets a blend-in of 0 fall through at once, so the division below
        // never sees zero. At 60 frames per second with a 10-frame blend-in, a first step of 0.1 s
        // mixes at 0.6; a second reaches 12 and hands 2 frames to the movement.
        if (_blendElapsed < _blendInFrames) {
            sampleMovement(*_data, *movement(), 0, _scratch);
            blendPoses(_blendSource, _scratch, _blendElapsed / _blendInFrames, _pose);
            return;
        }
        frames = _blendElapsed - _blendInFrames;
        beginMovementProper(events);
    }
    playFor(frames, events);
}

void ArmaturePlayback::beginMovementProper(std::vector<ArmatureEvent>& events)
{
    _phase = Phase::Playing;
    _position = 0;
    emit(ArmatureEvent::Kind::Start, events);
    // Events on frame 0 belong to the beginning, before any time has passed.
    emitFrameEvents(-1.0f, 0.0f, events);
}

void ArmaturePlayback::playFor(float frames, std::vector<ArmatureEvent>& events)
{
    const MovementData& current = *movement();
    const auto duration = static_cast<float>(current.duration);
    const float before = _position;
    _position += frames * _speed;
    if (_position < duration) {
        emitFrameEvents(before, _position, events);
        samplePlayHead();
        return;
    }
    emitFrameEvents(before, duration, events);
    // With duration 20, a step from 18 to 23 reports events after 18 up to 20, then LoopComplete,
    // then those from 0 to 3. A looping movement of length 0 ends as complete instead, since fmod
    // by zero gives NaN.
    if (_loop && duration > 0) {
        // However long the step, one wrap is reported: a stalled frame does
        // not flood the listener with loop events.
        _position = std::fmod(_position, duration);
        emit(ArmatureEvent::Kind::LoopComplete, events);
        emitFrameEvents(-1.0f, _position, events);
        samplePlayHead();
        return;
    }
    _position = duration;
    samplePlayHead();
    _phase = Phase::Finished;
    emit(ArmatureEvent::Kind::Complete, events);
}

// Easing bends only the sampled frame. _position itself advances evenly, and frame events go by
// it.
void ArmaturePlayback::samplePlayHead()
{
    const MovementData& current = *movement();
    const auto duration = static_cast<float>(current.duration);
    const float frame = duration > 0 ? duration * applyEasing(_easing, _position / duration) : 0.0f;
    sampleMovement(*_data, current, frame, _pose);
}

// The range excludes after and includes upTo, so consecutive steps neither repeat nor miss an
// event. Passing -1 as after brings in frame 0.
void ArmaturePlayback::emitFrameEvents(float after, float upTo, std::vector<ArmatureEvent>& events) const
{
    const MovementData& current = *movement();
    for (const FrameEventData& event : current.events) {
        const auto frame = static_cast<float>(event.frame);
        if (frame > after && frame <= upTo) {
            ArmatureEvent e;
            e.kind = ArmatureEvent::Kind::Frame;
            e.movementIndex = _movementIndex;
            e.movementName = current.name;
            e.frameEventName = event.name;
            events.push_back(std::move(e));
        }
    }
}

void ArmaturePlayback::emit(ArmatureEvent::Kind kind, std::vector<ArmatureEvent>& events) const
{
    ArmatureEvent e;
    e.kind = kind;
    e.movementIndex = _movementIndex;
    e.movementName = movement()->name;
    events.push_back(std::move(e));
}

} // namespace engine

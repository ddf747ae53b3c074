#pragma once
// The animation of one armature node: which movement plays, and who hears
// about its events. Listeners are called after the bones of that update are
// in place, so they may play another movement or remove the armature; once a
// listener starts another movement or takes the armature off the stage, the
// rest of that update's events are dropped.
#include "engine/base/Ref.h"
#include "engine/formats/armature/ArmaturePlayback.h"

#include <functional>
#include <string>

namespace engine {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation : public Ref {
public:
    using FrameEventCallback = std::function<void(Armature* armature, const std::string& eventName)>;
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementName)>;

    static ArmatureAnimation* create(Armature* armature, const ArmatureData* data);

    // See ArmaturePlayback::play: −1 takes the movement's own blend-in
    // (frames), duration (frames) and loop; 10000 its own easing. The new pose
    // shows at the next update, which may be update(0) right away.
    void playByIndex(int index, int blendInFrames = -1, int durationFrames = -1, int loop = -1,
                     int easing = kMovementOwnEasing);
    // Advances the armature (the scheduler does this every frame).
    void update(float dt);

    int getCurrentMovementIndex() const { return _playback.getCurrentMovementIndex(); }
    const std::string& getCurrentMovementID() const { return _playback.getCurrentMovementName(); }
    std::size_t getMovementCount() const;
    bool isPlaying() const { return _playback.isPlaying(); }
    bool isComplete() const { return _playback.isComplete(); }

    void setFrameEventCallFunc(FrameEventCallback callback) { _onFrameEvent = std::move(callback); }
    void setMovementEventCallFunc(MovementEventCallback callback) { _onMovementEvent = std::move(callback); }

    // For the armature node.
    ArmaturePlayback& playback() { return _playback; }
    // Changes with every play, so a dispatch can tell it was superseded.
    unsigned getPlayCount() const { return _playCount; }
    void deliver(const ArmatureEvent& event);
    void detach() { _armature = nullptr; }

private:
    ArmatureAnimation() = default;
    Armature* _armature = nullptr;  // the owner; not retained
    const ArmatureData* _data = nullptr;
    ArmaturePlayback _playback;
    unsigned _playCount = 0;
    FrameEventCallback _onFrameEvent;
    MovementEventCallback _onMovementEvent;
};

} // namespace engine

#pragma once
// Playing an armature's movements: the play head, the blend-in from whatever
// was shown before, looping, and the events that happen on the way. Knows
// nothing of nodes: the armature node applies the pose and delivers the
// events once its bones are updated.
//
// Timeline of one play: the blend-in (if any) cross-fades from the previous
// pose to the movement's first frame; then the movement proper begins
// ("start"), frame events fire as the play head passes their frame, and at
// the end a looping movement reports "loopComplete" and wraps while any
// other reports "complete" and holds its last frame.
#include "engine/formats/armature/ArmatureData.h"
#include "engine/formats/armature/ArmaturePose.h"

#include <string>
#include <vector>

namespace engine {

struct ArmatureEvent {
    enum class Kind { Start, Complete, LoopComplete, Frame };
    Kind kind = Kind::Start;
    int movementIndex = -1;
    std::string movementName;
    std::string frameEventName;  // for Kind::Frame
};

class ArmaturePlayback {
public:
    // The data must outlive the playback (the armature node retains it).
    explicit ArmaturePlayback(const ArmatureData* data = nullptr);
    void setData(const ArmatureData* data);

    // Starts the movement at `index` (its position in the file). −1 for the
    // blend-in, duration or loop takes the movement's own value; loop 0 plays
    // once and anything above loops; durationFrames stretches the movement
    // proper to that many frames; easing is a code of ArmatureEasing other
    // than Hold, anything else (kMovementOwnEasing) the movement's own. The
    // pose changes at the next advance, which may be by zero. False, with a
    // log line, for an index out of range.
    bool play(int index, int blendInFrames = -1, int durationFrames = -1, int loop = -1,
              int easing = kMovementOwnEasing);

    // Moves the play head and appends what happened to `events`, in order.
    void advance(float seconds, std::vector<ArmatureEvent>& events);

    // The setup pose until a movement has been played and advanced.
    const ArmaturePose& getPose() const { return _pose; }
    int getCurrentMovementIndex() const { return _movementIndex; }
    // Empty when nothing was played.
    const std::string& getCurrentMovementName() const;
    bool isPlaying() const { return _phase == Phase::Blending || _phase == Phase::Playing; }
    bool isComplete() const { return _phase == Phase::Finished; }
    // The play head in the movement's own frames.
    float getCurrentFrame() const { return _position; }

private:
    enum class Phase { Idle, Blending, Playing, Finished };

    const MovementData* movement() const;
    void beginMovementProper(std::vector<ArmatureEvent>& events);
    void playFor(float frames, std::vector<ArmatureEvent>& events);
    void emitFrameEvents(float after, float upTo, std::vector<ArmatureEvent>& events) const;
    void emit(ArmatureEvent::Kind kind, std::vector<ArmatureEvent>& events) const;
    void samplePlayHead();

    const ArmatureData* _data = nullptr;
    Phase _phase = Phase::Idle;
    int _movementIndex = -1;
    bool _loop = false;
    ArmatureEasing _easing = ArmatureEasing::Linear;
    float _blendInFrames = 0;
    float _blendElapsed = 0;
    float _speed = 1;  // movement frames per played frame
    float _position = 0;
    ArmaturePose _pose;
    ArmaturePose _blendSource;
    ArmaturePose _scratch;
};

} // namespace engine

#pragma once
// One armature as described in an .ExportJson file (docs/formats/armature.md):
// its bones in file order (a parent always before its children), and its
// movements in file order, which is how the game plays them: by index.
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/formats/armature/ArmatureEasing.h"

#include <string>
#include <vector>

namespace engine {

// Translation in points (y up), rotation in degrees counter-clockwise, scale.
struct BoneTransform {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

struct ArmatureDisplayData {
    std::string frameName;  // a sprite-frame name; empty for a slot that shows nothing
    BoneTransform offset;   // placement of the picture's centre in the bone's space
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into the armature's bones; -1 for a root bone
    BoneTransform rest;
    int zOrder = 0;
    std::vector<ArmatureDisplayData> displays;
    int displayIndex = -1;  // shown in the setup pose; -1 shows nothing
};

// A key frame of one bone. Position and rotation add to the bone's rest
// transform, scale multiplies it, so an empty key frame is the rest pose.
// A key frame's display index when it leaves the bone's display alone, so
// that a display the game chose (a weapon picture, a hidden weapon) stays
// until the content itself switches it.
constexpr int kKeepDisplay = -2;

struct BoneKeyFrame {
    int frame = 0;
    BoneTransform delta;
    int displayIndex = kKeepDisplay;  // -1 hides the bone
    Color4B color{255, 255, 255, 255};
    ArmatureEasing tween = ArmatureEasing::Linear;  // toward the next key frame
};

struct FrameEventData {
    int frame = 0;
    std::string name;
};

struct MovementData {
    std::string name;
    int duration = 0;  // in frames
    bool loop = false;
    ArmatureEasing easing = ArmatureEasing::Linear;
    int blendIn = 0;  // frames of cross-fade from whatever was shown before
    // One track per bone, indexed like the bones; empty tracks keep the rest pose.
    std::vector<std::vector<BoneKeyFrame>> tracks;
    std::vector<FrameEventData> events;  // sorted by frame, file order among equals
};

class ArmatureData : public Ref {
public:
    static ArmatureData* create(std::string name);

    const std::string& getName() const { return _name; }
    float getFrameRate() const { return _frameRate; }
    void setFrameRate(float framesPerSecond) { _frameRate = framesPerSecond; }

    const std::vector<BoneData>& getBones() const { return _bones; }
    std::vector<BoneData>& bones() { return _bones; }
    const std::vector<MovementData>& getMovements() const { return _movements; }
    std::vector<MovementData>& movements() { return _movements; }

    // -1 when absent.
    int boneIndex(const std::string& name) const;
    int movementIndex(const std::string& name) const;

private:
    ArmatureData() = default;
    std::string _name;
    float _frameRate = 60;
    std::vector<BoneData> _bones;
    std::vector<MovementData> _movements;
};

} // namespace engine

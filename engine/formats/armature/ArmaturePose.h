#pragma once
// Poses of an armature: the setup pose, a movement sampled at a frame, the
// cross-fade between two poses, and each bone's transform into the
// armature's space.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/formats/armature/ArmatureData.h"

#include <vector>

namespace engine {

struct BonePose {
    BoneTransform transform;  // the bone relative to its parent
    int displayIndex = -1;    // or kKeepDisplay when the movement does not set it
    Color4B color{255, 255, 255, 255};
};
using ArmaturePose = std::vector<BonePose>;  // indexed like the bones

void setupPose(const ArmatureData& armature, ArmaturePose& out);

// The movement at a (fractional) frame, with each key frame's tween easing;
// frames before the first key frame or after the last hold that key frame.
// The display is that of the last key frame at or before the frame that
// sets one, else kKeepDisplay.
void sampleMovement(const ArmatureData& armature, const MovementData& movement, float frame, ArmaturePose& out);

// Transforms and colours move from `from` (t = 0) to `to` (t = 1); the
// display is `to`'s at once, so a cross-fade never shows a picture the
// target pose hides.
void blendPoses(const ArmaturePose& from, const ArmaturePose& to, float t, ArmaturePose& out);

AffineTransform boneTransformToParent(const BoneTransform& transform);
// Bone space → armature space for every bone.
void boneTransformsToArmature(const ArmatureData& armature, const ArmaturePose& pose,
                              std::vector<AffineTransform>& out);

} // namespace engine

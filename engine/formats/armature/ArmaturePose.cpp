/*
 * Computes bone poses as plain data, without keeping state between calls. setupPose gives the rest
 * state, sampleMovement lays a movement's key frames over it, blendPoses mixes two poses, and
 * boneTransformsToArmature chains the bone transforms through their parents. Bones, tracks and
 * pose entries share one index throughout, and output vectors are resized here, so callers can
 * reuse them.
 */
#include "engine/formats/armature/ArmaturePose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The clamp matters when t lies outside 0 to 1, as mix then overshoots: from 0 to 255 at 1.1 gives
// 280.5, which would wrap around in a byte instead of staying at 255.
std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, float t)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(mix(a, b, t), 0.0f, 255.0f)));
}

Color4B mixColor(const Color4B& a, const Color4B& b, float t)
{
    // Most keys keep the colour: between equal ones every mix gives it back,
    // without rounding four channels every frame for every bone.
    if (a == b && std::isfinite(t)) {
        return a;
    }
    return Color4B(mixChannel(a.r, b.r, t), mixChannel(a.g, b.g, t), mixChannel(a.b, b.b, t),
                   mixChannel(a.a, b.a, t));
}

// Rotation is mixed as a plain number, not along the shorter way round: 0 to 720 makes two full
// turns, and 350 to 10 passes through 180.
BoneTransform mixTransform(const BoneTransform& a, const BoneTransform& b, float t)
{
    return BoneTransform{mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.rotation, b.rotation, t),
                         mix(a.scaleX, b.scaleX, t), mix(a.scaleY, b.scaleY, t)};
}

// Key frames store differences from the rest transform. A rest x of 10 with delta 5 gives 15; a
// rest scale of 2 with delta 0.5 gives 1.
BoneTransform applyDelta(const BoneTransform& rest, const BoneTransform& delta)
{
    return BoneTransform{rest.x + delta.x, rest.y + delta.y, rest.rotation + delta.rotation,
                         rest.scaleX * delta.scaleX, rest.scaleY * delta.scaleY};
}

} // namespace

void setupPose(const ArmatureData& armature, ArmaturePose& out)
{
    const auto& bones = armature.getBones();
    out.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        out[i] = BonePose{bones[i].rest, bones[i].displayIndex, Color4B(255, 255, 255, 255)};
    }
}

void sampleMovement(const ArmatureData& armature, const MovementData& movement, float frame, ArmaturePose& out)
{
    // Starting from the setup pose means bones without key frames still get their rest transform
    // and white colour. Their display becomes kKeepDisplay, as the movement says nothing about it.
    setupPose(armature, out);
    for (BonePose& bone : out) {
        bone.displayIndex = kKeepDisplay;
    }
    const auto& bones = armature.getBones();
    const std::size_t count = std::min(bones.size(), movement.tracks.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& keys = movement.tracks[i];
        if (keys.empty()) {
            continue;
        }
        // The last key frame at or before `frame`.
        auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](float f, const BoneKeyFrame& key) { return f < static_cast<float>(key.frame); });
        // next is the first key frame after the wanted one. If that is the very first, there is
        // nothing before it and its values are held.
        const BoneKeyFrame& from = next == keys.begin() ? keys.front() : *(next - 1);
        BoneTransform delta = from.delta;
        Color4B color = from.color;
        // Mixing needs a key frame on both sides. With keys at 10 and 20, frame 15 and a linear
        // tween, t is 0.5, so delta x from 0 to 8 gives 4.
        if (next != keys.begin() && next != keys.end()) {
            const BoneKeyFrame& to = *next;
            const float span = static_cast<float>(to.frame - from.frame);
            const float t = applyEasing(from.tween, (frame - static_cast<float>(from.frame)) / span);
            delta = mixTransform(from.delta, to.delta, t);
            color = mixColor(from.color, to.color, t);
        }
        out[i].transform = applyDelta(bones[i].rest, delta);
        out[i].displayIndex = kKeepDisplay;
        // Walks back to the nearest key frame that sets a display. With display 2 at frame 0 and
        // none set at frame 10, frame 12 still gives 2. Before the first key frame the loop does
        // not run and kKeepDisplay stays.
        for (auto key = next; key != keys.begin(); --key) {
            if ((key - 1)->displayIndex != kKeepDisplay && static_cast<float>((key - 1)->frame) <= frame) {
                out[i].displayIndex = (key - 1)->displayIndex;
                break;
            }
        }
        out[i].color = color;
    }
}

void blendPoses(const ArmaturePose& from, const ArmaturePose& to, float t, ArmaturePose& out)
{
    t = std::clamp(t, 0.0f, 1.0f);
    out.resize(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        // Bones the source pose lacks have nothing to blend from and take the target at once.
        if (i >= from.size()) {
            out[i] = to[i];
            continue;
        }
        out[i].transform = mixTransform(from[i].transform, to[i].transform, t);
        out[i].color = mixColor(from[i].color, to[i].color, t);
        out[i].displayIndex = to[i].displayIndex;
    }
}

// Scales first, then rotates, then moves. Rotation 90 with scaleX 2 and scaleY 1 gives b = 2 and c
// = -1, with a and d close to 0.
AffineTransform boneTransformToParent(const BoneTransform& transform)
{
    const float radians = transform.rotation * kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform m;
    m.a = cosine * transform.scaleX;
    m.b = sine * transform.scaleX;
    m.c = -sine * transform.scaleY;
    m.d = cosine * transform.scaleY;
    m.tx = transform.x;
    m.ty = transform.y;
    return m;
}

void boneTransformsToArmature(const ArmatureData& armature, const ArmaturePose& pose, std::vector<AffineTransform>& out)
{
    const auto& bones = armature.getBones();
    // Bones beyond the end of a shorter pose keep this identity transform.
    out.assign(bones.size(), AffineTransform::identity());
    for (std::size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        const AffineTransform local = boneTransformToParent(pose[i].transform);
        const int parent = bones[i].parent;
        // Parents come before their children, so theirs is already known.
        out[i] = parent >= 0 && static_cast<std::size_t>(parent) < i ? local.concat(out[static_cast<std::size_t>(parent)])
                                                                      : local;
    }
}

} // namespace engine

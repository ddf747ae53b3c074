/*
 * Turns tween progress into eased progress, and turns the names and number codes of curves into
 * enum values. Both lookups return false for unknown input and leave the output as it was, so a
 * caller can set its default beforehand.
 */
#include "engine/formats/armature/ArmatureEasing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;

struct NamedEasing {
    const char* name;
    ArmatureEasing easing;
};

constexpr NamedEasing kNames[] = {
    {"none", ArmatureEasing::Hold},         {"linear", ArmatureEasing::Linear},
    {"sineIn", ArmatureEasing::SineIn},     {"sineOut", ArmatureEasing::SineOut},
    {"sineInOut", ArmatureEasing::SineInOut}, {"quadIn", ArmatureEasing::QuadIn},
    {"quadOut", ArmatureEasing::QuadOut},   {"quadInOut", ArmatureEasing::QuadInOut},
    {"cubicIn", ArmatureEasing::CubicIn},   {"cubicOut", ArmatureEasing::CubicOut},
    {"cubicInOut", ArmatureEasing::CubicInOut},
};

} // namespace

float applyEasing(ArmatureEasing easing, float t)
{
    // Outside 0 to 1 the curves go astray: QuadOut at 3 would give 3 * (2 - 3) = -3.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
    case ArmatureEasing::Hold:
        return t >= 1.0f ? 1.0f : 0.0f;
    case ArmatureEasing::Linear:
        return t;
    case ArmatureEasing::SineIn:
        return 1.0f - std::cos(t * kHalfPi);
    case ArmatureEasing::SineOut:
        return std::sin(t * kHalfPi);
    case ArmatureEasing::SineInOut:
        return 0.5f * (1.0f - std::cos(t * 2.0f * kHalfPi));
    case ArmatureEasing::QuadIn:
        return t * t;
    case ArmatureEasing::QuadOut:
        return t * (2.0f - t);
    case ArmatureEasing::QuadInOut:
        // The halves mirror each other and meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case ArmatureEasing::CubicIn:
        return t * t * t;
    case ArmatureEasing::CubicOut: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case ArmatureEasing::CubicInOut: {
        const float u = 1.0f - t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    }
    // Reached only by a value that is no enumerator; it is eased linearly.
    return t;
}

bool easingFromName(const std::string& name, ArmatureEasing& out)
{
    for (const NamedEasing& entry : kNames) {
        if (name == entry.name) {
            out = entry.easing;
            return true;
        }
    }
    return false;
}

bool easingFromCode(int code, ArmatureEasing& out)
{
    // A range check is enough because the enumerators run from -1 to 9 without gaps;
    // kMovementOwnEasing (10000) is refused, so callers must handle it first.
    if (code < static_cast<int>(ArmatureEasing::Hold) || code > static_cast<int>(ArmatureEasing::CubicInOut)) {
        return false;
    }
    out = static_cast<ArmatureEasing>(code);
    return true;
}

} // namespace engine

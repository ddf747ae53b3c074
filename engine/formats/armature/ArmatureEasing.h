#pragma once
// The easing curves a movement or a key-frame tween may use. The numbers are
// part of the file format and of playByIndex's easing argument.
#include <string>

namespace engine {

enum class ArmatureEasing : int {
    Hold = -1,  // keep the key frame's value until the next one
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    QuadIn = 4,
    QuadOut = 5,
    QuadInOut = 6,
    CubicIn = 7,
    CubicOut = 8,
    CubicInOut = 9,
};

// The game's "use the movement's own easing".
constexpr int kMovementOwnEasing = 10000;

// Progress 0…1 mapped through the curve (Hold gives 0 until the end).
float applyEasing(ArmatureEasing easing, float t);
// Names as written in files ("linear", "sineInOut", "none" for Hold); false
// for an unknown name.
bool easingFromName(const std::string& name, ArmatureEasing& out);
// Codes as passed to playByIndex; false for an unknown code.
bool easingFromCode(int code, ArmatureEasing& out);

} // namespace engine

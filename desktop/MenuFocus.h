#pragma once
// Playing the menus with a gamepad: a focus that moves between the buttons
// on screen (the nearest one in the pushed direction) and is pressed as a
// finger on its centre would, so each screen's own touch rules apply. The
// focused button wears a thin frame.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
class Node;
class Scene;
}

namespace MenuFocus {

enum class Direction { Left, Right, Up, Down };

// The index of the box nearest to boxes[from] in `direction` (design points,
// y up), or -1 when nothing lies that way. Distance along the direction
// counts once, distance across it twice, so a button straight ahead beats a
// nearer one off to the side.
int neighbour(const std::vector<engine::Rect>& boxes, int from, Direction direction);

// What can take the focus in `scene`: visible, enabled buttons, check boxes,
// touchable pictures and text fields, and the enabled items of enabled menus,
// as world boxes in tree order; only those centred on the screen and not
// covering most of it.
struct Target {
    engine::Node* node;
    engine::Rect box;
};
std::vector<Target> targets(engine::Scene* scene);

// Moves the focus of the running scene (the first target when nothing has
// it yet). False when the scene has nothing to focus.
bool move(Direction direction);
// A down on the focused target, then the matching up. Without a focus it
// focuses the first target, or, on a screen with nothing to focus ("touch
// to continue"), presses the middle of the screen.
void press(bool down);
// The focused node, or null.
engine::Node* focused();
// Forgets the focus and removes its frame (a battle starts, the pad left).
void clear();

} // namespace MenuFocus

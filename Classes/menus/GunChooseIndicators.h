#pragma once
// The decorations the weapon screens place over their widgets: the guide
// arrow, the equipped weapon's blink frame and the skill-upgrade hint. The
// classes that draw them belong to other parts of the menus and effects;
// until one of them is in the tree, its place is held by an empty node, so
// the screens keep their tags, positions and visibility rules either way.
namespace engine {
class Node;
}

namespace weaponscreens {

// Each returns a new autoreleased node.
engine::Node* createGuideArrow();
engine::Node* createBlinkFrame();
engine::Node* createSkillHint();

} // namespace weaponscreens

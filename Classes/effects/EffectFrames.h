#pragma once
// Small shared pieces of the skill effects: a frame animation from picture
// names, and a picture sprite placed by its lower-left corner.
#include "engine/actions/Animation.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <vector>

namespace effectframes {

// "prefix" followed by the numbers first … last and ".png".
std::vector<std::string> numbered(const std::string& prefix, int first, int last);

// The frames at `delay` seconds each; restoreFirst puts the sprite's first
// picture back when the animation ends.
engine::Animation* animationOf(const std::vector<std::string>& frames, float delay, bool restoreFirst = true);

// The effect leaves its parent that many seconds from now.
void removeAfter(engine::Node* effect, float seconds);

// The picture anchored at (0, 0) and placed at (0, 0); null (logged with
// the effect's name) when the picture cannot be loaded.
engine::Sprite* cornerSprite(const std::string& picture, const char* effectName);

} // namespace effectframes

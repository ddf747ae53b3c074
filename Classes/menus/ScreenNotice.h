#pragma once
// A short line of text over a dark strip near the bottom of a screen that
// tells the player why a tap did nothing (too few coins, a refused name, a
// battle that could not be built). It removes itself after a few seconds;
// a newer notice on the same screen replaces the older one.
#include <string>

namespace engine {
class Node;
}

namespace ScreenNotice {

constexpr int kNoticeTag = 7770;
constexpr float kShownSeconds = 2.5f;

// Shows the text on the screen (any node; the notice is added as its child
// above everything else).
void show(engine::Node* screen, const std::string& text);
// The text of the notice on the screen, or empty when none is shown.
std::string shownOn(const engine::Node* screen);

} // namespace ScreenNotice

#pragma once
// What each screen looks up in its layout file: widgets by path, with the
// kinds the screen casts them to, and the layout animations it plays.
#include <string>
#include <vector>

struct LayoutWidget {
    // Names joined by "/". Each name is resolved the way the screens look
    // widgets up: the first widget of that name, depth first (the widget
    // itself included), under the one before it.
    std::string path;
    // Kinds as written in layout files ("button"); empty accepts any kind.
    std::vector<std::string> kinds;
    // The screen finds it again by tag among its parent's own children.
    bool directChild = false;
};

struct LayoutAnimationUse {
    std::string name;
    // The screen moves on after this long, cutting the animation off; 0 when
    // it waits for nothing.
    float maxSeconds = 0;
};

struct LayoutRequirement {
    std::string file;    // resource name
    std::string screen;  // for messages
    std::vector<LayoutWidget> widgets;
    std::vector<LayoutAnimationUse> animations;
};

// Every layout the game loads.
const std::vector<LayoutRequirement>& layoutRequirements();

#pragma once
// The desktop window's size and fullscreen state, kept in the user defaults
// so the next start opens the window as the player left it, and the keys
// that switch fullscreen.
#include <cstdint>

namespace engine {
class UserDefaults;
}

struct WindowSettings {
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 480;
    // Smaller than this the controls cannot be hit; larger is no screen.
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 192;
    static constexpr int kMaxSide = 16384;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;

    // The stored values, each brought into range; the defaults for what was
    // never stored.
    static WindowSettings load(engine::UserDefaults& defaults);
    // Stores and writes them; false when the file could not be written.
    bool save(engine::UserDefaults& defaults) const;
};

// F11, or Alt+Enter (either Enter key), pressed, not held.
bool isFullscreenToggle(std::int32_t sdlKeycode, std::uint16_t sdlModifiers, bool repeat);

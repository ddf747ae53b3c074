/*
 * Reads and writes the window's state under three user default keys, limiting the sizes both ways,
 * and recognises the fullscreen keys.
 */
#include "desktop/WindowSettings.h"

#include "engine/formats/UserDefaults.h"

#include <SDL.h>

#include <algorithm>

namespace {

const char* const kWidthKey = "desktop_window_width";
const char* const kHeightKey = "desktop_window_height";
const char* const kFullscreenKey = "desktop_window_fullscreen";

} // namespace

WindowSettings WindowSettings::load(engine::UserDefaults& defaults)
{
    WindowSettings settings;
    // A stored width of 100 loads as 320 and one of 20000 as 16384, so a damaged entry cannot give
    // an unusable window.
    settings.width = std::clamp(defaults.getIntegerForKey(kWidthKey, kDefaultWidth), kMinWidth, kMaxSide);
    settings.height = std::clamp(defaults.getIntegerForKey(kHeightKey, kDefaultHeight), kMinHeight, kMaxSide);
    settings.fullscreen = defaults.getBoolForKey(kFullscreenKey, false);
    return settings;
}

bool WindowSettings::save(engine::UserDefaults& defaults) const
{
    defaults.setIntegerForKey(kWidthKey, std::clamp(width, kMinWidth, kMaxSide));
    defaults.setIntegerForKey(kHeightKey, std::clamp(height, kMinHeight, kMaxSide));
    defaults.setBoolForKey(kFullscreenKey, fullscreen);
    return defaults.flush();
}

bool isFullscreenToggle(std::int32_t sdlKeycode, std::uint16_t sdlModifiers, bool repeat)
{
    if (repeat) return false;
    if (sdlKeycode == SDLK_F11) return true;
    // KMOD_ALT covers the left and the right Alt; other modifiers held along with it do not
    // matter.
    return (sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_KP_ENTER) && (sdlModifiers & KMOD_ALT) != 0;
}

#pragma once
// Synthetic gamepad events for the desktop's controls (no pad, no window).
#include "desktop/KeyboardControls.h"

#include <SDL.h>

namespace padtest {

inline SDL_Event padButton(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.type = event.type;
    event.cbutton.button = button;
    return event;
}

// Down then up; true when the controls took both.
inline bool pressPad(Uint8 button)
{
    const bool down = KeyboardControls::handleEvent(padButton(button, true));
    const bool up = KeyboardControls::handleEvent(padButton(button, false));
    return down && up;
}

} // namespace padtest

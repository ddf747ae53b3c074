#include "desktop/KeyboardControls.h"

#include "automation/BattleScriptCommands.h"

#include <SDL.h>

#include <string>

namespace KeyboardControls {
namespace {

// Which movement inputs are held; the most recent sideways one wins, and a
// held drop overrides running.
struct Held {
    bool left = false;
    bool right = false;
    bool down = false;
    bool rightIsNewer = false;
};
Held keys;
Held pad;
std::string shownDirection = "center";

std::string directionFor(const Held& held)
{
    if (held.down) return "down";
    if (held.left && held.right) return held.rightIsNewer ? "right" : "left";
    if (held.left) return "left";
    if (held.right) return "right";
    return "center";
}

bool applyDirection()
{
    std::string wanted = directionFor(keys);
    if (wanted == "center") wanted = directionFor(pad);
    if (wanted == shownDirection) return BattleScriptCommands::battleControlsShown();
    if (!BattleScriptCommands::holdJoystick(wanted).empty()) {
        shownDirection = "center";
        return false;
    }
    shownDirection = wanted;
    return true;
}

bool setMove(Held& held, SDL_Keycode which, bool on)
{
    if (which == SDLK_LEFT) held.left = on;
    if (which == SDLK_RIGHT) {
        held.right = on;
        if (on) held.rightIsNewer = true;
    }
    if (which == SDLK_LEFT && on) held.rightIsNewer = false;
    if (which == SDLK_DOWN) held.down = on;
    return applyDirection();
}

bool press(const char* button, bool down)
{
    return BattleScriptCommands::pressButton(button, down).empty();
}

bool onKey(const SDL_KeyboardEvent& key)
{
    if (key.repeat) return true;
    const bool down = key.type == SDL_KEYDOWN;
    switch (key.keysym.sym) {
    case SDLK_LEFT:
    case SDLK_a:
        return setMove(keys, SDLK_LEFT, down);
    case SDLK_RIGHT:
    case SDLK_d:
        return setMove(keys, SDLK_RIGHT, down);
    case SDLK_DOWN:
    case SDLK_s:
        return setMove(keys, SDLK_DOWN, down);
    case SDLK_UP:
    case SDLK_w:
    case SDLK_SPACE:
        return press("jump", down);
    case SDLK_j:
        return press("fire", down);
    case SDLK_k:
        return press("cast", down);
    case SDLK_l:
        return press("skill", down);
    default:
        return false;
    }
}

bool onPadButton(const SDL_ControllerButtonEvent& button)
{
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return setMove(pad, SDLK_LEFT, down);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return setMove(pad, SDLK_RIGHT, down);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return setMove(pad, SDLK_DOWN, down);
    case SDL_CONTROLLER_BUTTON_A: return press("jump", down);
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return press("fire", down);
    case SDL_CONTROLLER_BUTTON_B: return press("cast", down);
    case SDL_CONTROLLER_BUTTON_Y: return press("skill", down);
    default: return false;
    }
}

bool onPadAxis(const SDL_ControllerAxisEvent& axis)
{
    // Half deflection counts as held; the stick's own dead zone is far smaller.
    constexpr int kThreshold = 16000;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const bool wasLeft = pad.left;
        const bool wasRight = pad.right;
        pad.left = axis.value < -kThreshold;
        pad.right = axis.value > kThreshold;
        if (pad.right && !wasRight) pad.rightIsNewer = true;
        if (pad.left && !wasLeft) pad.rightIsNewer = false;
        return applyDirection();
    }
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad.down = axis.value > kThreshold;
        return applyDirection();
    }
    return false;
}

} // namespace

bool handleEvent(const SDL_Event& event)
{
    // Pads need the host's SDL to be up; without a window there is none.
    static bool padsStarted = false;
    if (!padsStarted && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        padsStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_Log("game controllers unavailable: %s", SDL_GetError());
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return onKey(event.key);
    case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return onPadButton(event.cbutton);
    case SDL_CONTROLLERAXISMOTION:
        return onPadAxis(event.caxis);
    default:
        return false;
    }
}

} // namespace KeyboardControls

#include "desktop/KeyboardControls.h"

#include "automation/BattleScriptCommands.h"
#include "RHGameLayer/MainUILayer.h"
#include "RHGameLayer/PauseLayer.h"
#include "desktop/MenuFocus.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Widget.h"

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

bool isBattleKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT: case SDLK_a: case SDLK_RIGHT: case SDLK_d: case SDLK_DOWN: case SDLK_s:
    case SDLK_UP: case SDLK_w: case SDLK_SPACE: case SDLK_j: case SDLK_k: case SDLK_l:
        return true;
    default:
        return false;
    }
}

bool onKey(const SDL_KeyboardEvent& key)
{
    // A held battle key is one press; every other repeat (Backspace in a
    // text field) is the host's to use.
    if (key.repeat) return isBattleKey(key.keysym.sym) && BattleScriptCommands::battleControlsShown();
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

// Below MenuFocus's id: the pad's taps on the battle's own pause controls.
constexpr int kPauseTouchId = 89;

void tapAt(const engine::Vec2& at)
{
    engine::TouchDispatcher& touches = engine::Director::shared().getTouchDispatcher();
    touches.touchesBegan(kPauseTouchId, at);
    touches.touchesEnded(kPauseTouchId, at);
}

template <typename T>
T* findInTree(engine::Node* node)
{
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (engine::Node* child : node->getChildren()) {
        if (T* hit = findInTree<T>(child)) return hit;
    }
    return nullptr;
}

engine::Vec2 worldCentre(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

// What the pad holds in the battle; its releases would otherwise go to the
// menus (paused) or nowhere (unplugged).
void releasePadControls()
{
    pad = Held{};
    applyDirection();
    for (const char* button : {"jump", "fire", "cast", "skill"}) {
        BattleScriptCommands::pressButton(button, false);
    }
}

// Start: the battle's pause button, or the overlay's resume button when
// paused, tapped as a finger would, so whatever keeps them from working
// (a dialogue, the settings opened from the pause) keeps Start from it too.
void togglePause()
{
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (engine::Director::shared().isPaused()) {
        if (PauseLayer* overlay = findInTree<PauseLayer>(scene)) {
            if (engine::ui::Widget* resume = overlay->getButton(PauseLayer::kResumeTag)) tapAt(worldCentre(resume));
        }
        // The overlay's focus frame must not stay over the battle.
        if (!engine::Director::shared().isPaused()) MenuFocus::clear();
        return;
    }
    MainUILayer* hud = findInTree<MainUILayer>(scene);
    engine::Menu* menu = hud ? findInTree<engine::Menu>(hud) : nullptr;
    engine::MenuItem* pause = menu ? findInTree<engine::MenuItem>(menu) : nullptr;
    if (pause && menu->isEnabled() && pause->isEnabled()) {
        releasePadControls();
        tapAt(worldCentre(pause));
    }
}

bool battleTakesThePad()
{
    return BattleScriptCommands::battleControlsShown() && !engine::Director::shared().isPaused();
}

// Outside a battle (and over a paused one) the pad plays the menus.
bool onMenuPadButton(const SDL_ControllerButtonEvent& button)
{
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: if (down) MenuFocus::move(MenuFocus::Direction::Left); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: if (down) MenuFocus::move(MenuFocus::Direction::Right); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: if (down) MenuFocus::move(MenuFocus::Direction::Up); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: if (down) MenuFocus::move(MenuFocus::Direction::Down); return true;
    case SDL_CONTROLLER_BUTTON_A: MenuFocus::press(down); return true;
    default: return false;
    }
}

bool onPadButton(const SDL_ControllerButtonEvent& button)
{
    const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
    if (button.button == SDL_CONTROLLER_BUTTON_BACK) {
        if (down) engine::Director::shared().dispatchBackKey();
        return true;
    }
    if (button.button == SDL_CONTROLLER_BUTTON_START) {
        if (down && BattleScriptCommands::battleControlsShown()) togglePause();
        return true;
    }
    if (!battleTakesThePad()) return onMenuPadButton(button);
    MenuFocus::clear();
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

// Half deflection counts as held; the stick's own dead zone is far smaller.
constexpr int kStickThreshold = 16000;

// In the menus the stick moves the focus once each time it is pushed out.
bool onMenuPadAxis(const SDL_ControllerAxisEvent& axis)
{
    static int pushedX = 0;
    static int pushedY = 0;
    int* pushed = nullptr;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) pushed = &pushedX;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) pushed = &pushedY;
    if (!pushed) return false;
    const int now = axis.value < -kStickThreshold ? -1 : (axis.value > kStickThreshold ? 1 : 0);
    if (now != 0 && now != *pushed) {
        // SDL's y axis grows downwards.
        const bool x = pushed == &pushedX;
        MenuFocus::move(x ? (now < 0 ? MenuFocus::Direction::Left : MenuFocus::Direction::Right)
                          : (now < 0 ? MenuFocus::Direction::Up : MenuFocus::Direction::Down));
    }
    *pushed = now;
    return true;
}

// The pad went away: nothing it held stays held.
void releasePad()
{
    releasePadControls();
    MenuFocus::press(false);
    MenuFocus::clear();
}

bool onPadAxis(const SDL_ControllerAxisEvent& axis)
{
    if (!battleTakesThePad()) return onMenuPadAxis(axis);
    MenuFocus::clear();
    constexpr int kThreshold = kStickThreshold;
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
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            engine::logWarning("game controllers unavailable: %s", SDL_GetError());
        }
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return onKey(event.key);
    case SDL_CONTROLLERDEVICEADDED:
        // Plugged in now or already there at start (SDL sends one of these
        // for each pad it finds).
        if (!SDL_GameControllerOpen(event.cdevice.which)) {
            engine::logWarning("cannot open game controller %d: %s", event.cdevice.which, SDL_GetError());
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
            SDL_GameControllerClose(gone);
        }
        releasePad();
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

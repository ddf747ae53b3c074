#pragma once
// Script commands that play the battle through its real controls:
//   joystick left|right|down|up|center   hold the thumb at the ring's edge in
//                                         that direction (a little off the
//                                         axis, since a thumb on an axis
//                                         means stand) until changed; center
//                                         lifts the finger
//   button fire|jump|skill|cast down|up   press or release that button
// Both are touches on the controls, so the game's own touch rules apply.
// Also fills the `battle` object of `dump game`.
#include "engine/host/ScriptDriver.h"

#include <nlohmann/json.hpp>
#include <string>

namespace BattleScriptCommands {

// Registers both commands and installs the battle's `dump game` provider.
void registerAll(engine::ScriptDriver& driver);

// The running battle as JSON, or null outside a battle.
nlohmann::json dumpBattle();

// The same steps as the commands, for keyboard and gamepad play: direction
// is "left", "right", "down", "up" or "center"; button "fire", "jump",
// "skill" or "cast". The empty text on success, else what was wrong.
std::string holdJoystick(const std::string& direction);
std::string pressButton(const std::string& button, bool down);
// True while a battle's controls are on screen.
bool battleControlsShown();
// Lifts every finger these helpers put down (leaving a battle).
void releaseAll();

} // namespace BattleScriptCommands

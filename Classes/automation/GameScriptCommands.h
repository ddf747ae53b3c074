#pragma once
// The script commands the game adds to the headless driver:
//   battle MODE MAP STAGE CHARACTER [CHALLENGE]   start a battle directly
//   tap-widget NAME        tap the centre of the first visible widget so named
//   text STRING            type into the focused text field
//   screenshot FILE        the current frame as an 800 × 480 PNG
//   dump game              one JSON line: frame, state, scene, gamedata, battle
//   confirm-exit           confirm the open exit dialog
// and, while a session is recorded, writes every command it runs.
#include "engine/host/ScriptDriver.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace GameScriptCommands {

// Adds the game's commands to `driver` (built-in commands are kept).
void registerAll(engine::ScriptDriver& driver);

// Makes `recording` run every command of `commands` and write each line to
// the active session recorder first. `commands` must outlive `recording`.
void wrapForRecording(engine::ScriptDriver& recording, engine::ScriptDriver& commands);

// What `dump game` says of the battle; the battle screen fills it. Null
// when none is set or outside a battle.
void setBattleDumpProvider(std::function<nlohmann::json()> provider);
nlohmann::ordered_json dumpGame();

// Draws the running scene with the software renderer into a PNG file.
bool writeScreenshot(const std::string& path);

} // namespace GameScriptCommands

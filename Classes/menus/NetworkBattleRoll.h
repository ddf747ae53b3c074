#pragma once
// The random battle of network mode: a stage of a random map, a group of
// three network enemies of one random type, and the weapons that arm them.
// The player keeps the loadout of the character's own slots.
#include <string>

struct NetworkBattleRoll {
    int mapId = 0;
    int layerId = 0;
    // "e|0,e|0,e|0": three entries of the same enemy id.
    std::string enemyText;
    // What the enemies carry: the main gun (rockets 3000/3001 rarely), the
    // side arm and the throwable.
    int gunId = 0;
    int handGunId = 0;
    int bombId = 0;
};

// Draws a battle from lrand48 in a fixed order, so a seeded generator gives
// the same battle every time. Logs "MAP ID IS %d".
NetworkBattleRoll drawNetworkBattle();

// Keeps the stage's own enemy list, refresh type and batch count in
// GameData, overwrites the stage in memory with the rolled enemies, and
// stores the map, stage and enemy weapons in GameData. False, with a log
// line and nothing changed, when the stage is not in the catalogue.
bool applyNetworkBattle(const NetworkBattleRoll& roll);

// A network battle left without its result screen (quit from the pause
// menu) leaves its stage overwritten, and a second roll onto it would keep
// the overwritten values as the stage's own. This puts back the values of
// the last applied roll if the stage still holds them; nothing otherwise.
void restoreNetworkBattleStage();

/*
 * Draws a random network battle, writes it over a catalogue stage in memory and can put that stage
 * back. drawNetworkBattle() only produces values; applyNetworkBattle() first saves the stage's own
 * values in GameData, and restoreNetworkBattleStage() reads them from there. One static record
 * remembers which stage was overwritten, so only the latest applied roll can be undone.
 */
#include "menus/NetworkBattleRoll.h"

#include "data/GameData.h"
#include "data/MapDataManager.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The stage the last applied roll overwrote, and with what.
struct OverriddenStage {
    bool active = false;
    int mapId = 0;
    int layerId = 0;
    std::string enemyText;
};

OverriddenStage& overriddenStage()
{
    static OverriddenStage stage;
    return stage;
}

long roll() { return lrand48(); }

} // namespace

NetworkBattleRoll drawNetworkBattle()
{
    NetworkBattleRoll result;
    // Maps 100-400 take 100 of the 401 values each; map 500 only the last one.
    const long c = roll() % 401 + 100;
    // Integer division drops the last two digits: 347 becomes 300.
    result.mapId = static_cast<int>(c / 100 * 100);
    engine::log("MAP ID IS %d", result.mapId);

    const int enemyId = static_cast<int>(roll() % 10 + 70);
    char text[64];
    std::snprintf(text, sizeof text, "%d|0,%d|0,%d|0", enemyId, enemyId, enemyId);
    result.enemyText = text;

    // Stage ids follow the map id, so map 300 gives 301 to 304.
    result.layerId = result.mapId + 1 + static_cast<int>(roll() % 4);

    const long h = roll();
    // The sum runs from 2000 to 3001, and only 3000 and 3001 divide to 3, so a rocket comes up in
    // 2 of 1002 draws.
    const long kind = (roll() % 1002 + 2000) / 1000;
    result.gunId = kind == 2 ? static_cast<int>(roll() % 9 + 2000) : static_cast<int>(roll() % 2 + 3000);
    const long b = roll();
    result.handGunId = static_cast<int>(h % 5 + 1000);
    result.bombId = static_cast<int>(b % 3 + 4000);
    return result;
}

bool applyNetworkBattle(const NetworkBattleRoll& roll)
{
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(roll.mapId, roll.layerId);
    if (!stage) {
        engine::logError("NetworkBattleRoll: stageList.plist has no stage %d in map %d", roll.layerId, roll.mapId);
        return false;
    }
    GameData* game = GameData::sharedGameData();
    // These three values must be read before the setters below replace them.
    game->setPreBatchNumber(stage->getBatchNum());
    game->setpreFreshType(stage->getReFreshType());
    game->setPreEnemyStr(stage->getEnemyIdStr());
    stage->setEnemyIdStr(roll.enemyText);
    stage->setReFreshType(0);
    stage->setBatchNum(1);
    overriddenStage() = {true, roll.mapId, roll.layerId, roll.enemyText};

    game->setMapId(roll.mapId);
    game->setLayerId(roll.layerId);
    game->setGunId(roll.gunId);
    game->setHandGunId(roll.handGunId);
    game->setBombId(roll.bombId);
    return true;
}

void restoreNetworkBattleStage()
{
    OverriddenStage& last = overriddenStage();
    if (!last.active) return;
    // Cleared first, so each applied roll is restored at most once, even when the check below
    // gives up.
    last.active = false;
    StageData* stage = MapDataManager::shareMapDataManager()->getStageDataWithMapIdAndLayerId(last.mapId, last.layerId);
    // The result screen has already put it back, or the catalogue was reloaded.
    if (!stage || stage->getEnemyIdStr() != last.enemyText) return;
    GameData* game = GameData::sharedGameData();
    stage->setEnemyIdStr(game->getPreEnemyStr());
    stage->setReFreshType(game->getpreFreshType());
    stage->setBatchNum(game->getPreBatchNumber());
}

#include "RHGameLayer/BattleHooks.h"

#include "RHGameLayer/ResultStandInLayer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"

namespace {

int storedPrevState = 0;

BattleHooks makeDefaults()
{
    BattleHooks hooks;
    hooks.getPrevState = [] { return storedPrevState; };
    hooks.setPrevState = [](int state) { storedPrevState = state; };
    hooks.makeResultScene = [](int state, int mapId, int stageId, int killCount) {
        engine::log("battle over: state %d map %d stage %d enemies %d", state, mapId, stageId, killCount);
        return ResultStandInLayer::scene(state == BattleGameState::kVictory ? "VICTORY" : "DEFEAT");
    };
    hooks.makeChallengeResultScene = [](const ChallengeOutcome& outcome) {
        engine::log("challenge over: flag %d victory %d reward %d best %d this %d", outcome.chaFlag,
                    outcome.verdictSet ? static_cast<int>(outcome.victory) : -1, outcome.reward,
                    outcome.hisTime, outcome.newTime);
        return ResultStandInLayer::scene("CHALLENGE OVER");
    };
    hooks.backKey = [] { engine::log("battle: back key (no exit confirmation installed)"); };
    hooks.levelStarted = [](const std::string&) {};
    return hooks;
}

} // namespace

BattleHooks& battleHooks()
{
    static BattleHooks hooks = makeDefaults();
    return hooks;
}

void restoreDefaultBattleHooks()
{
    storedPrevState = 0;
    battleHooks() = makeDefaults();
}

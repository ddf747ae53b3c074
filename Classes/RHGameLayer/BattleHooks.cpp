/*
 * Supplies the default behaviour behind the battle's hooks and the single set in force. Callers
 * reach the hooks through battleHooks and may assign over any of them; restoreDefaultBattleHooks
 * replaces the whole set. The default state hooks share one variable here.
 */
#include "RHGameLayer/BattleHooks.h"

#include "RHGameLayer/ChallengeOverLayer.h"
#include "RHGameLayer/GameOverLayer.h"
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
        return GameOverLayer::scene(state, mapId, stageId, killCount);
    };
    hooks.makeChallengeResultScene = [](const ChallengeOutcome& outcome) {
        engine::log("challenge over: flag %d victory %d reward %d best %d this %d", outcome.chaFlag,
                    outcome.verdictSet ? static_cast<int>(outcome.victory) : -1, outcome.reward,
                    outcome.hisTime, outcome.newTime);
        engine::Scene* scene = engine::Scene::create();
        ChallengeOverLayer* layer = ChallengeOverLayer::create();
        // Without a layer the caller gets an empty scene, and without a scene it gets null.
        if (!scene || !layer) return scene;
        // Values the settlement left unset keep the screen's zero defaults.
        layer->setChaFlag(outcome.chaFlag);
        // An outcome whose verdict was not set is shown as a failure.
        layer->setVectory(outcome.verdictSet && outcome.victory);
        // Only negatives count as unset, so a real result of 0 is passed on.
        if (outcome.reward >= 0) layer->setReward(outcome.reward);
        if (outcome.hisTime >= 0) layer->setHisTime(outcome.hisTime);
        if (outcome.newTime >= 0) layer->setNewTime(outcome.newTime);
        scene->addChild(layer);
        return scene;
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
    // Assigns into the same object, so references obtained earlier stay valid and see the
    // defaults.
    battleHooks() = makeDefaults();
}

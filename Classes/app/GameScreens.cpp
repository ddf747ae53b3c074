#include "app/GameScreens.h"

#include "app/GameManager.h"
#include "data/GameTool.h"
#include "engine/platform/Analytics.h"
#include "menus/ModuleChooseLayer.h"

// The battle lands in its own time; until its headers exist, state 5 stays
// on the current screen (GameManager logs it).
#if __has_include("RHGameLayer/GameMainScene.h") && __has_include("RHGameLayer/BattleHooks.h")
#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/GameMainScene.h"
#define RAVEL_HAS_BATTLE 1
#endif

void registerGameScreens()
{
    GameManager::sharedManager()->setSceneFactory(GAME_STATE_MODE_SELECT, [] { return ModuleChooseLayer::scene(); });
#ifdef RAVEL_HAS_BATTLE
    GameManager::sharedManager()->setBattleSceneFactory([] { return GameMainScene::scene(); });
    BattleHooks& hooks = battleHooks();
    hooks.getPrevState = [] { return static_cast<int>(GameManager::sharedManager()->getPrevState()); };
    hooks.setPrevState = [](int state) { GameManager::sharedManager()->setPrevState(static_cast<GameState>(state)); };
    hooks.backKey = [] { GameTool::sharedGameTool()->andriodCallBackFunction(); };
    hooks.levelStarted = [](const std::string& stageId) { engine::Analytics::levelStart(stageId); };
#endif
}

#include "app/GameScreens.h"

#include "app/GameManager.h"
#include "data/GameTool.h"
#include "engine/platform/Analytics.h"
#include "RHGameLayer/BattleHooks.h"

// The screens of the game states are GameManager's own; what is wired here is
// what the battle asks of the shell.
void registerGameScreens()
{
    BattleHooks& hooks = battleHooks();
    hooks.getPrevState = [] { return static_cast<int>(GameManager::sharedManager()->getPrevState()); };
    hooks.setPrevState = [](int state) { GameManager::sharedManager()->setPrevState(static_cast<GameState>(state)); };
    hooks.backKey = [] { GameTool::sharedGameTool()->andriodCallBackFunction(); };
    hooks.levelStarted = [](const std::string& stageId) { engine::Analytics::levelStart(stageId); };
}

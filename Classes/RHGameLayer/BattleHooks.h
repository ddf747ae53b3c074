#pragma once
// Where the battle meets screens and services built elsewhere: the game
// state kept by the application shell, the result screens, the exit
// confirmation and the analytics client. Each hook has a working default so
// a battle runs (and tests run) on its own; the owner of the real thing
// replaces the hook with one assignment at start-up.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The game states the battle reads and reports (the shell owns the full set).
namespace BattleGameState {
constexpr int kBattle = 5;
constexpr int kVictory = 6;
constexpr int kDefeat = 7;
}

// What a challenge's result screen is told. Values left at -1 (and
// verdictSet false) were not set by the settlement.
struct ChallengeOutcome {
    int chaFlag = -1;
    bool verdictSet = false;
    bool victory = false;
    int reward = -1;
    int hisTime = -1;
    int newTime = -1;
};

struct BattleHooks {
    // The shell's previous game state; control commands count only while it
    // is kBattle. The default keeps the value in the hooks themselves.
    std::function<int()> getPrevState;
    std::function<void(int)> setPrevState;
    // The story/network result screen for a state, map, stage and kill count.
    std::function<engine::Scene*(int state, int mapId, int stageId, int killCount)> makeResultScene;
    // The challenge result screen.
    std::function<engine::Scene*(const ChallengeOutcome&)> makeChallengeResultScene;
    // The back key in battle: the exit confirmation.
    std::function<void()> backKey;
    // Analytics: a level started (the stage id as text).
    std::function<void(const std::string&)> levelStarted;
};

// The hooks in force; restoreDefaultBattleHooks puts the defaults back.
BattleHooks& battleHooks();
void restoreDefaultBattleHooks();

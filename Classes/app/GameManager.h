#pragma once
// The top-level game state and the one place that builds the scenes of the
// states that have one (mode selection, character and weapon selection, the
// battle). Screens that are built by other developers register their scene
// builder here, so the shell does not depend on them.
#include <functional>
#include <map>

namespace engine {
class Scene;
}

enum GameState {
    GAME_STATE_LAUNCH = 0,
    GAME_STATE_MODE_SELECT = 1,
    GAME_STATE_RESERVED = 2,
    GAME_STATE_ROLE_SELECT = 3,
    GAME_STATE_WEAPON_SELECT = 4,
    GAME_STATE_BATTLE = 5,
    GAME_STATE_VICTORY = 6,
    GAME_STATE_DEFEAT = 7,
};

typedef int sound_type;

class GameManager {
public:
    // Builds a new autoreleased scene, or null when it cannot.
    using SceneFactory = std::function<engine::Scene*()>;

    static GameManager* sharedManager();
    virtual ~GameManager() = default;

    // The state field, without any other effect.
    virtual GameState getPrevState() const { return _state; }
    virtual void setPrevState(GameState state) { _state = state; }

    // Setting slots nothing reads: the switches live in the user defaults.
    virtual sound_type getGameSoundType() const { return _gameSoundType; }
    virtual void setGameSoundType(sound_type value) { _gameSoundType = value; }
    virtual sound_type getGameSoundEffectType() const { return _gameSoundEffectType; }
    virtual void setGameSoundEffectType(sound_type value) { _gameSoundEffectType = value; }
    virtual sound_type getGameShockType() const { return _gameShockType; }
    virtual void setGameShockType(sound_type value) { _gameShockType = value; }

    // Records the state first, then replaces the running scene with the
    // state's scene (immediate, no transition). States without a scene, and
    // states whose screen is not registered yet, are only recorded. The
    // second argument is not used. False when the state's screen could not
    // be built: the state stays as it was, and a battle that cannot be built
    // leaves the player on the screen it was asked from (weapon selection
    // for the loading screen) with a notice saying so.
    bool changeGameState(GameState state, int unused = -1);

    static constexpr const char* kBattleNotBuilt = "关卡文件缺失或损坏，无法开始战斗";

    // Who builds the scene of a state. An empty factory removes it.
    void setSceneFactory(GameState state, SceneFactory factory);
    bool hasSceneFactory(GameState state) const;
    // The battle screen fills this one with GameMainScene::scene.
    void setBattleSceneFactory(SceneFactory factory) { setSceneFactory(GAME_STATE_BATTLE, std::move(factory)); }

    // Test support: state 0, slots 0, the default factories only.
    void resetForTesting();

private:
    GameManager();
    void installDefaultFactories();
    void returnFromFailedBattle();

    GameState _state = GAME_STATE_LAUNCH;
    sound_type _gameSoundType = 0;
    sound_type _gameSoundEffectType = 0;
    sound_type _gameShockType = 0;
    std::map<int, SceneFactory> _factories;
};

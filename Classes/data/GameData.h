#pragma once
// The current play and the progress that lives outside the catalogues:
// coins, the chosen mode, character, map, stage and challenge, the last
// story battle's statistics, the challenge records and the guide flag.
// Menus hand their choices to the battle through it.
#include "data/RecordProperty.h"

#include <string>

class GameData {
public:
    // Created on first request, which must come after the profiles are
    // loaded (the catalogue load makes the first call).
    static GameData* sharedGameData();
    virtual ~GameData() = default;

    RAVEL_PROPERTY(int, _hasCast, HasCast, 0)
    RAVEL_PROPERTY(int, _hasGunBullet, HasGunBullet, 0)
    RAVEL_PROPERTY(int, _threeSkill, ThreeSkill, 0)
    RAVEL_PROPERTY(int, _noDeath, NoDeath, 0)
    RAVEL_PROPERTY(int, _noHit, NoHit, 0)
    RAVEL_PROPERTY(int, _beHit, BeHit, 0)
    RAVEL_PROPERTY(int, _deathTime, DeathTime, 0)

public:
    int getCoin() const { return _coin; }
    // Stores the coins in profile 1 and its save file at once. Coins never
    // go below 0 (a negative value stores 0); the top is INT_MAX.
    void setCoin(int value);
    // Adds (or, negative, takes away) coins, saturating at 0 and INT_MAX
    // instead of wrapping: the way every reward and price is applied.
    void addCoin(long long delta);

    // 1 story, 2 network, 3 challenge; -1 while the mode screen is shown.
    RAVEL_PROPERTY(int, _selectGameModel, SelectGameModel, 0)
    RAVEL_PROPERTY(int, _challengeId, ChallengeId, -1)
    RAVEL_PROPERTY(int, _mapId, MapId, 0)
    RAVEL_PROPERTY(int, _layerId, LayerId, 0)
    RAVEL_PROPERTY(int, _npcId, NpcId, 0)
    RAVEL_PROPERTY(int, _npcType, NpcType, 0)
    RAVEL_PROPERTY(int, _gunId, GunId, 0)
    RAVEL_PROPERTY(int, _gunType, GunType, 0)
    RAVEL_PROPERTY(int, _handGunId, HandGunId, 0)
    RAVEL_PROPERTY(int, _handGunType, HandGunType, 0)
    RAVEL_PROPERTY(int, _bombId, BombId, 0)
    RAVEL_PROPERTY(int, _bombType, BombType, 0)
    RAVEL_PROPERTY(int, _preFreshType, preFreshType, 0)
    RAVEL_PROPERTY(int, _preBatchNumber, PreBatchNumber, 0)

public:
    // Challenge records, -1 meaning none yet; the setters persist at once
    // to the user defaults.
    int getHistoryTime() const { return _historyTime; }
    void setHistoryTime(int value);
    int getSurTime() const { return _surTime; }
    void setSurTime(int value);
    int getKillCount() const { return _killCount; }
    void setKillCount(int value);

    // A stage's enemy list text kept while the random battle overrides it.
    // Kept whole, whatever its length, so the stage gets back exactly what
    // it had.
    const std::string& getPreEnemyStr() const { return _preEnemyStr; }
    void setPreEnemyStr(const std::string& text) { _preEnemyStr = text; }

    bool getPlayerGuide() const { return _playerGuide; }
    void setPlayerGuide(bool active) { _playerGuide = active; }

    // Test support: starts over as if created now (reads the profile and
    // the user defaults again).
    void resetForTesting() { startFresh(); }

private:
    GameData();
    void startFresh();

    int _coin = 0;
    int _historyTime = -1;
    int _surTime = -1;
    int _killCount = -1;
    std::string _preEnemyStr;
    bool _playerGuide = true;
};

// Every user-defaults key of the game.
namespace UserDefaultKey {
constexpr const char* kMusicClosed = "mu_close";
constexpr const char* kSoundClosed = "sou_close";
constexpr const char* kVibrationClosed = "vib_close";
constexpr const char* kNoPlayerGuide = "noPlayerGuide";
constexpr const char* kIsNewGame = "isNewGame";
constexpr const char* kGetRewardTimes = "getRewardTimes";
constexpr const char* kHistoryTime = "historyTime";
constexpr const char* kSurvivalTime = "survivalTime";
constexpr const char* kKillCount = "killCount";
} // namespace UserDefaultKey

/*
 * Keeps the single object for the current play's choices and the stored progress. On creation it
 * clears the choices, then reads the coins from profile 1 and the records and guide flag from the
 * user defaults. From then on its fields are the working copies, and the coin and record setters
 * write each new value through to storage.
 */
#include "data/GameData.h"

#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/formats/UserDefaults.h"

#include <algorithm>
#include <climits>

GameData* GameData::sharedGameData()
{
    static GameData data;
    return &data;
}

GameData::GameData()
{
    startFresh();
}

void GameData::startFresh()
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // The stored flag has the opposite sense, so a first run without the key reads false and the
    // guide comes on.
    setPlayerGuide(!defaults.getBoolForKey(UserDefaultKey::kNoPlayerGuide, false));
    engine::log("IF GUIDE IS %d", getPlayerGuide() ? 1 : 0);

    setHasCast(0);
    setHasGunBullet(0);
    setThreeSkill(0);
    setNoDeath(0);
    setNoHit(0);
    setBeHit(0);
    setDeathTime(0);
    setSelectGameModel(0);
    setChallengeId(-1);
    setMapId(0);
    setLayerId(0);
    setNpcId(0);
    setNpcType(0);
    setGunId(0);
    setGunType(0);
    setHandGunId(0);
    setHandGunType(0);
    setBombId(0);
    setBombType(0);
    setpreFreshType(0);
    setPreBatchNumber(0);

    if (UserData* profile = UserDataManager::sharedUserManager()->getUserDataWithId(1)) {
        engine::log("USER ID IS %d", profile->getUserId());
        // Sets the field directly, since setCoin would write the value just read back to the
        // profile and the save file.
        _coin = std::max(0, profile->getCoin());
    } else {
        engine::logError("GameData: profile 1 is missing from playerInfoList.plist; starting with 0 coins");
        _coin = 0;
    }

    _historyTime = defaults.getIntegerForKey(UserDefaultKey::kHistoryTime, -1);
    _surTime = defaults.getIntegerForKey(UserDefaultKey::kSurvivalTime, -1);
    _killCount = defaults.getIntegerForKey(UserDefaultKey::kKillCount, -1);
    _preEnemyStr.clear();
}

void GameData::setCoin(int value)
{
    value = std::max(0, value);
    _coin = value;
    UserDataManager* users = UserDataManager::sharedUserManager();
    if (UserData* profile = users->getUserDataWithId(1)) {
        profile->setCoin(value);
        users->insertOrUpdateUserData(profile, "1");
    }
    // Stands outside the check, so the save file gets the amount even when profile 1 is not in
    // memory.
    users->saveUserIntInfo(1, value, "coin");
}

void GameData::addCoin(long long delta)
{
    const long long sum = static_cast<long long>(_coin) + delta;
    // The sum is made in 64 bits before clamping: 100 coins and a delta of -250 give -150, stored
    // as 0.
    setCoin(static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

namespace {
void storeRecord(const char* key, int value)
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    defaults.setIntegerForKey(key, value);
    defaults.flush();
}
} // namespace

void GameData::setHistoryTime(int value)
{
    _historyTime = value;
    storeRecord(UserDefaultKey::kHistoryTime, value);
}

void GameData::setSurTime(int value)
{
    _surTime = value;
    storeRecord(UserDefaultKey::kSurvivalTime, value);
}

void GameData::setKillCount(int value)
{
    _killCount = value;
    storeRecord(UserDefaultKey::kKillCount, value);
}

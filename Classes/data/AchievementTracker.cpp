/*
 * Turns counts from the game's data into finished achievements. The battle functions and
 * checkCollections work out a number and hand it to report, which compares it with the unfinished
 * achievements of that condition, marks those reached in memory and saves them in one write.
 * Finished ones are skipped, so reporting the same count again does no harm.
 */
#include "data/AchievementTracker.h"

#include "data/AchieveData.h"
#include "data/AchieveDataManager.h"
#include "data/Character.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "data/LoginRewardDataManager.h"
#include "data/MapDataManager.h"
#include "data/PlayerDataManager.h"
#include "data/StageData.h"
#include "engine/base/Log.h"
#include "engine/formats/UserDefaults.h"

#include <vector>

namespace AchievementTracker {
namespace {

// Not one of the store's listed keys: the achievements' own running total.
constexpr const char* kTotalKillsKey = "achievementKills";
constexpr int kStoryMaps = 5;
constexpr int kStagesPerMap = 4;
constexpr int kMaxLoginDays = 64;

} // namespace

void report(const std::string& condition, int value)
{
    AchieveDataManager* manager = AchieveDataManager::sharedAchieveDataManager();
    std::vector<int> reached;
    for (const auto& entry : *manager->getAchieveDic()) {
        auto* achievement = dynamic_cast<AchieveData*>(entry.second);
        if (!achievement || achievement->getWhetherFinish() == 1 || achievement->getCondition() != condition)
            continue;
        const int number = achievement->getNumerical();
        // A time trial is better the lower it is: with the number 60, a time of 58 finishes it and
        // 61 does not. For the other conditions 60 needs a value of 60 or more.
        const bool done = condition == kTimeTrial ? value <= number : value >= number;
        if (done)
            reached.push_back(achievement->getAchieveId());
    }
    if (reached.empty())
        return;
    for (int id : reached)
        manager->getAchieveDataWithId(id)->setWhetherFinish(1);
    // Reached together (one kill can finish several), saved together.
    manager->saveAchieveDataWithIds(reached, "whetherComplete", 1);
    for (int id : reached)
        engine::log("achievement %d finished", id);
}

void storyStageWon(int mapId, int stageId, bool noLifeLost)
{
    MapDataManager* maps = MapDataManager::shareMapDataManager();
    int won = 0;
    for (int m = 1; m <= kStoryMaps; ++m) {
        for (int s = 1; s <= kStagesPerMap; ++s) {
            const int map = m * 100;
            const int stage = map + s;
            const StageData* record = maps->getStageDataWithMapIdAndLayerId(map, stage);
            // The two tests are joined by "or", so a stage won again counts once. Maps are 100 to
            // 500 and their stages map + 1 to map + 4, such as 203, which makes 20 the highest
            // count.
            if ((record && record->getIsClear() == 1) || (map == mapId && stage == stageId))
                ++won;
        }
    }
    report(kStages, won);
    if (noLifeLost)
        report(kNoDeath, 1);
}

void battleEnded(int kills)
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // A negative kill count adds nothing, so the total is not lowered by it.
    const int total = defaults.getIntegerForKey(kTotalKillsKey, 0) + (kills > 0 ? kills : 0);
    defaults.setIntegerForKey(kTotalKillsKey, total);
    defaults.flush();
    report(kKills, total);
    checkCollections();
}

void checkCollections()
{
    int guns = 0;
    for (const auto& entry : *GunDataManager::sharedGunDataManager()->getGunDic()) {
        // Weapons are owned at 1, whereas characters below are available at 0; the two flags run
        // in opposite directions.
        if (auto* gun = dynamic_cast<GunData*>(entry.second); gun && gun->getWhetherOpen() == 1)
            ++guns;
    }
    report(kGuns, guns);
    int roles = 0;
    for (const auto& entry : *PlayerDataManager::sharedPlayerDataManager()->getPlayerDic()) {
        if (auto* role = dynamic_cast<Character*>(entry.second); role && role->getWhetherOpen() == 0)
            ++roles;
    }
    report(kRoles, roles);
    int days = 0;
    LoginRewardDataManager* logins = LoginRewardDataManager::sharedLoginRewardDataManager();
    for (int id = 0; id < kMaxLoginDays; ++id) {
        const LoginRewardData* day = logins->getLoginRewardDataWithId(id);
        // Login days are numbered from 0 without gaps, so the first missing id ends the count.
        if (!day)
            break;
        if (day->getIsReceive() == 1)
            ++days;
    }
    report(kLogins, days);
}

} // namespace AchievementTracker

/*
 * Keeps the login rewards under their ids and copies a reward's collection state from its record
 * to loginList.plist.
 */
#include "data/LoginRewardDataManager.h"

#include "data/SaveFile.h"
#include "engine/base/Log.h"

LoginRewardDataManager* LoginRewardDataManager::sharedLoginRewardDataManager()
{
    static LoginRewardDataManager manager;
    return &manager;
}

void LoginRewardDataManager::insertOrUpdateRewardData(LoginRewardData* reward)
{
    if (reward) {
        _rewards.insert(reward, std::to_string(reward->getRewardId()));
    }
}

void LoginRewardDataManager::saveLoginRewardDataWithKey(LoginRewardData* reward)
{
    if (!reward) {
        engine::logError("LoginRewardDataManager: no reward to save; loginList.plist left unchanged");
        return;
    }
    // Both values are taken from the record as it stands, so the caller must set the date and the
    // flag before saving.
    savefile::writeEntryValues("loginList.plist", std::to_string(reward->getRewardId()),
                               {{"date", reward->getReceiveTime()},
                                {"receive", std::to_string(reward->getIsReceive())}});
}

#pragma once
// Holds the daily login rewards and writes which were collected when.
#include "data/LoginRewardData.h"
#include "data/RecordTable.h"

class LoginRewardDataManager {
public:
    static LoginRewardDataManager* sharedLoginRewardDataManager();

    void insertOrUpdateRewardData(LoginRewardData* reward);
    LoginRewardData* getLoginRewardDataWithId(int rewardId) const { return _rewards.find(rewardId); }

    // loginList[rewardId]["date"] and ["receive"] from the record; refused
    // for a reward the file lacks.
    void saveLoginRewardDataWithKey(LoginRewardData* reward);

    // Test support: forgets every record.
    void clearForTesting() { _rewards.clear(); }

private:
    LoginRewardDataManager() = default;
    RecordTable<LoginRewardData> _rewards;
};

#pragma once
// One day of the daily login reward. Built directly by the loader.
#include "data/RecordProperty.h"
#include "engine/base/Ref.h"

class LoginRewardData : public engine::Ref {
public:
    LoginRewardData() = default;

    virtual bool init()
    {
        _receiveTime.clear();
        return true;
    }

    RAVEL_PLAIN_PROPERTY(int, _rewardId, RewardId, 0)
    RAVEL_PLAIN_PROPERTY(int, _rewardType, RewardType, 0)
    RAVEL_PLAIN_PROPERTY(int, _reward, Reward, 0)
    // 1 once collected.
    RAVEL_PLAIN_PROPERTY(int, _isReceive, IsReceive, 0)
    // Collection date as GameTool::get_data_now writes it.
    RAVEL_FIXED_TEXT_PROPERTY(_receiveTime, ReceiveTime, 64)
};

#pragma once
// One achievement; ids are 1000 + n (0 <= n <= 999), which the ordered list
// of AchieveDataManager relies on.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class AchieveData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(AchieveData)

    virtual bool init()
    {
        _achieveName.clear();
        _description.clear();
        return true;
    }

    RAVEL_PROPERTY(int, _achieveId, AchieveId, 0)
    RAVEL_PROPERTY(int, _value, Value, 0)
    RAVEL_TEXT_PROPERTY(_condition, Condition)
    RAVEL_PROPERTY(int, _numerical, Numerical, 0)
    RAVEL_TEXT_PROPERTY(_registrationType, RegistrationType)
    // 0 not yet achieved, 1 achieved.
    RAVEL_PROPERTY(int, _whetherFinish, WhetherFinish, 0)
    RAVEL_PROPERTY(int, _reward, Reward, 0)
    // 0 listed; any other value hides it.
    RAVEL_PROPERTY(int, _whetherOpen, WhetherOpen, 0)
    RAVEL_FIXED_TEXT_PROPERTY(_achieveName, AchieveName, 32)
    RAVEL_FIXED_TEXT_PROPERTY(_description, Description, 128)

protected:
    AchieveData() = default;
};

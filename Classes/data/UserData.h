#pragma once
// The player profile (the game uses the entry with id 1).
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class UserData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(UserData)

    virtual bool init()
    {
        _userName.clear();
        return true;
    }

    RAVEL_PROPERTY(int, _userId, UserId, 0)
    RAVEL_PROPERTY(int, _coin, Coin, 0)
    RAVEL_PROPERTY(int, _level, Level, 0)
    RAVEL_PROPERTY(int, _exp, Exp, 0)
    RAVEL_TEXT_PROPERTY(_icon, Icon)
    RAVEL_PROPERTY(int, _gender, Gender, 0)
    // "0" means no ranking name has been registered yet.
    RAVEL_FIXED_TEXT_PROPERTY(_userName, UserName, 64)

protected:
    UserData() = default;
};

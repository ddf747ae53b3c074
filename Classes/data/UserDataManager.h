#pragma once
// Holds the player profiles and writes them to "playerInfoList.plist".
#include "data/RecordTable.h"
#include "data/UserData.h"

#include <string>

class UserDataManager {
public:
    static UserDataManager* sharedUserManager();
    virtual ~UserDataManager() = default;

    void insertOrUpdateUserData(UserData* user, const std::string& key);
    // Null for id 0 and for unknown ids.
    UserData* getUserDataWithId(int userId) const;

    // playerInfoList[userId][key] = value; the record is left to the caller.
    void saveUserIntInfo(int userId, int value, const std::string& key);
    // False when the profile file refused the text or could not be written.
    bool saveUserStringInfo(int userId, const std::string& text, const std::string& key);

    // Test support: forgets every record.
    void clearForTesting() { _users.clear(); }

private:
    UserDataManager() = default;
    RecordTable<UserData> _users;
};

/*
 * Keeps player profiles in memory and writes single profile values to the save file. The two sides
 * are separate: saving a value leaves the record in the table as it was, so a caller updates both.
 */
#include "data/UserDataManager.h"

#include "data/SaveFile.h"

namespace {
const char* const kProfileFile = "playerInfoList.plist";
}

UserDataManager* UserDataManager::sharedUserManager()
{
    static UserDataManager manager;
    return &manager;
}

void UserDataManager::insertOrUpdateUserData(UserData* user, const std::string& key)
{
    _users.insert(user, key);
}

UserData* UserDataManager::getUserDataWithId(int userId) const
{
    if (userId == 0) {
        return nullptr;
    }
    return _users.find(userId);
}

void UserDataManager::saveUserIntInfo(int userId, int value, const std::string& key)
{
    // The number is stored as text: user 1 with value 250 writes "250" into entry "1".
    savefile::writeEntryValues(kProfileFile, std::to_string(userId), {{key, std::to_string(value)}});
}

bool UserDataManager::saveUserStringInfo(int userId, const std::string& text, const std::string& key)
{
    return savefile::writeEntryValues(kProfileFile, std::to_string(userId), {{key, text}});
}

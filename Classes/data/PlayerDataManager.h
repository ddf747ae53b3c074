#pragma once
// Holds the playable characters and writes their equipment, skill and lock
// save files.
#include "data/Character.h"
#include "data/RecordTable.h"
#include "engine/base/Array.h"

#include <string>

class PlayerDataManager {
public:
    static PlayerDataManager* sharedPlayerDataManager();

    void insertOrUpdatePlayerData(Character* character, const std::string& key);
    Character* getPlayerDataWithID(int roleId) const;
    // Every character by ascending id (new autoreleased array).
    engine::Array* getPlayerArray() const;
    engine::Dictionary* getPlayerDic() const { return _players.dictionary(); }

    // (weapon id, weapon type) as integer objects: slot 0 main gun, 1 side
    // arm, 2 throwable; an empty array for other slots or unknown characters.
    engine::Array* getUseWeaponsWithPlayerId(int roleId, int slot) const;

    // Each writes one value of one save file; the record is left to the
    // caller. A character that is not loaded is refused with a log line.
    void setRoleGun(int roleId, int gunId);
    void setRoleHandGun(int roleId, int gunId);
    void setRoleCast(int roleId, int gunId);
    // 0 open.
    void setRoleOpen(int roleId, int value);
    void setRoleSkill(int roleId, int skillId);

    // Test support: forgets every record.
    void clearForTesting() { _players.clear(); }

private:
    PlayerDataManager() = default;
    void saveRoleValue(const char* fileName, int roleId, int value);

    RecordTable<Character> _players;
};

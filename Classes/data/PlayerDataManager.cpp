/*
 * Keeps the playable characters in one shared table, answers lookups by numeric id and passes
 * changes of equipment, skill and lock state on to the save files. A lookup turns the id into
 * decimal text, so a character is found only if it was inserted under that text. The setters share
 * one path that writes the file but not the Character in memory, so a caller has to update both.
 */
#include "data/PlayerDataManager.h"

#include "data/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

#include <algorithm>

PlayerDataManager* PlayerDataManager::sharedPlayerDataManager()
{
    static PlayerDataManager manager;
    return &manager;
}

void PlayerDataManager::insertOrUpdatePlayerData(Character* character, const std::string& key)
{
    _players.insert(character, key);
}

Character* PlayerDataManager::getPlayerDataWithID(int roleId) const
{
    return _players.find(roleId);
}

engine::Array* PlayerDataManager::getPlayerArray() const
{
    std::vector<Character*> all = _players.records();
    // Ids are compared as integers, so 2 comes before 10, which a text comparison would reverse.
    std::stable_sort(all.begin(), all.end(),
                     [](Character* a, Character* b) { return a->getCharacterId() < b->getCharacterId(); });
    engine::Array* result = engine::Array::create();
    for (Character* c : all) {
        result->addObject(c);
    }
    return result;
}

engine::Array* PlayerDataManager::getUseWeaponsWithPlayerId(int roleId, int slot) const
{
    engine::Array* result = engine::Array::create();
    Character* c = getPlayerDataWithID(roleId);
    if (!c) {
        engine::logError("PlayerDataManager: no character %d to read weapons from", roleId);
        return result;
    }
    int id = 0;
    int type = 0;
    switch (slot) {
    case 0: id = c->getGunId(); type = c->getGunType(); break;
    case 1: id = c->getHandGunId(); type = c->getHandGunType(); break;
    case 2: id = c->getCastWeaponId(); type = c->getCastType(); break;
    // The pair is added only after the switch, so callers must check the count before reading
    // either element.
    default: return result;
    }
    result->addObject(engine::Integer::create(id));
    result->addObject(engine::Integer::create(type));
    return result;
}

void PlayerDataManager::saveRoleValue(const char* fileName, int roleId, int value)
{
    // Checked first because writeFlatValue adds a key the file lacks, so an unknown id would leave
    // a new entry there.
    if (!getPlayerDataWithID(roleId)) {
        engine::logError("PlayerDataManager: no character %d; %s left unchanged", roleId, fileName);
        return;
    }
    savefile::writeFlatValue(fileName, std::to_string(roleId), std::to_string(value));
}

void PlayerDataManager::setRoleGun(int roleId, int gunId) { saveRoleValue("mygun.plist", roleId, gunId); }
void PlayerDataManager::setRoleHandGun(int roleId, int gunId) { saveRoleValue("myhandgun.plist", roleId, gunId); }
void PlayerDataManager::setRoleCast(int roleId, int gunId) { saveRoleValue("mycast.plist", roleId, gunId); }
void PlayerDataManager::setRoleOpen(int roleId, int value) { saveRoleValue("playerOpen.plist", roleId, value); }
void PlayerDataManager::setRoleSkill(int roleId, int skillId) { saveRoleValue("skillsave.plist", roleId, skillId); }

/*
 * Keeps the skill records in one shared table, where an id finds only a record inserted under its
 * decimal text.
 */
#include "data/SkillDataManager.h"

SkillDataManager* SkillDataManager::sharedSkillDataManager()
{
    static SkillDataManager manager;
    return &manager;
}

void SkillDataManager::insertOrUpdateSkillData(SkillData* skill, const std::string& key)
{
    _skills.insert(skill, key);
}

SkillData* SkillDataManager::getSkillDataWithId(int skillId) const
{
    return _skills.find(skillId);
}

#pragma once
// Holds one SkillData per skill level.
#include "data/RecordTable.h"
#include "data/SkillData.h"

#include <string>

class SkillDataManager {
public:
    static SkillDataManager* sharedSkillDataManager();
    virtual ~SkillDataManager() = default;

    void insertOrUpdateSkillData(SkillData* skill, const std::string& key);
    SkillData* getSkillDataWithId(int skillId) const;

    // Test support: forgets every record.
    void clearForTesting() { _skills.clear(); }

private:
    SkillDataManager() = default;
    RecordTable<SkillData> _skills;
};

#pragma once
// Holds the achievements and writes their progress.
#include "data/AchieveData.h"
#include "data/RecordTable.h"
#include "engine/base/Array.h"

#include <string>
#include <vector>

class AchieveDataManager {
public:
    static AchieveDataManager* sharedAchieveDataManager();
    virtual ~AchieveDataManager() = default;

    void insertOrUpdateAchieveData(AchieveData* achieve, const std::string& key);
    AchieveData* getAchieveDataWithId(int achieveId) const;
    // The listed achievements: open ones not yet achieved, then achieved
    // ones, each group by descending id (new autoreleased array).
    engine::Array* getAchieveArray() const;
    engine::Dictionary* getAchieveDic() const { return _achieves.dictionary(); }

    // achievementList[id][key] = value; refused for an id the file lacks.
    void saveAchieveDataWithId(int achieveId, const std::string& key, int value);
    // The same for several achievements, in one write of the file.
    void saveAchieveDataWithIds(const std::vector<int>& achieveIds, const std::string& key, int value);

    // Test support: forgets every record.
    void clearForTesting() { _achieves.clear(); }

private:
    AchieveDataManager() = default;
    RecordTable<AchieveData> _achieves;
};

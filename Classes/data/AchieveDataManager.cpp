/*
 * Keeps the achievements in one shared table, builds the ordered list from it and writes progress
 * to achievementList.plist. Saving changes the file and not the records in memory, so a caller
 * such as AchievementTracker::report sets the record as well.
 */
#include "data/AchieveDataManager.h"

#include "data/SaveFile.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <functional>

AchieveDataManager* AchieveDataManager::sharedAchieveDataManager()
{
    static AchieveDataManager manager;
    return &manager;
}

// The key should be the decimal text of the record's id, since getAchieveArray looks each record
// up by id again and leaves out one stored elsewhere.
void AchieveDataManager::insertOrUpdateAchieveData(AchieveData* achieve, const std::string& key)
{
    _achieves.insert(achieve, key);
}

AchieveData* AchieveDataManager::getAchieveDataWithId(int achieveId) const
{
    return _achieves.find(achieveId);
}

engine::Array* AchieveDataManager::getAchieveArray() const
{
    std::vector<int> pending;
    std::vector<int> finished;
    for (AchieveData* a : _achieves.records()) {
        if (a->getWhetherOpen() != 0) {
            continue;
        }
        // The list is rebuilt from id % 1000 + 1000, so an id outside
        // 1000-1999 would list another achievement in its place.
        if (a->getAchieveId() < 1000 || a->getAchieveId() > 1999) {
            engine::logError("AchieveDataManager: achievement id %d lies outside 1000-1999; not listed",
                             a->getAchieveId());
            continue;
        }
        // A finish state other than 0 or 1 puts the record in neither group, so it is not listed.
        if (a->getWhetherFinish() == 0) {
            pending.push_back(a->getAchieveId() % 1000);
        } else if (a->getWhetherFinish() == 1) {
            finished.push_back(a->getAchieveId() % 1000);
        }
    }
    // With 1003 and 1007 pending and 1005 finished, the groups become 7, 3 and 5, and the list
    // reads 1007, 1003, 1005.
    std::sort(pending.begin(), pending.end(), std::greater<int>());
    std::sort(finished.begin(), finished.end(), std::greater<int>());

    engine::Array* result = engine::Array::create();
    for (const std::vector<int>* group : {&pending, &finished}) {
        for (int reduced : *group) {
            // Stored under another key than its id: not found again.
            if (AchieveData* a = getAchieveDataWithId(reduced + 1000)) {
                result->addObject(a);
            } else {
                engine::logError("AchieveDataManager: achievement %d is not stored under its id; not listed",
                                 reduced + 1000);
            }
        }
    }
    return result;
}

void AchieveDataManager::saveAchieveDataWithId(int achieveId, const std::string& key, int value)
{
    saveAchieveDataWithIds({achieveId}, key, value);
}

void AchieveDataManager::saveAchieveDataWithIds(const std::vector<int>& achieveIds, const std::string& key, int value)
{
    // One entry for each id, each holding the same single key and value as text.
    std::vector<std::pair<std::string, savefile::EntryValues>> entries;
    for (const int id : achieveIds) {
        entries.push_back({std::to_string(id), {{key, std::to_string(value)}}});
    }
    savefile::writeEntriesValues("achievementList.plist", entries);
}

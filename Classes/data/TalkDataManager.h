/*
 * Keeps dialogue records in one table that is filled under text keys and read back by numeric id;
 * the private constructor makes callers go through the shared instance.
 */
#pragma once
// Holds the dialogue lines.
#include "data/RecordTable.h"
#include "data/TalkData.h"

#include <string>

class TalkDataManager {
public:
    static TalkDataManager* sharedTalkDataManager();

    void insertOrUpdateTalkData(TalkData* talk, const std::string& key);
    TalkData* getTalkDataWithId(int talkId) const { return _talks.find(talkId); }

    // Test support: forgets every record.
    void clearForTesting() { _talks.clear(); }

private:
    TalkDataManager() = default;
    RecordTable<TalkData> _talks;
};

#pragma once
// Holds the challenges of the challenge mode.
#include "data/ChallengeData.h"
#include "data/RecordTable.h"
#include "engine/base/Array.h"

#include <string>

class ChallengeDataManager {
public:
    static ChallengeDataManager* sharedChallengeDataManager();

    void insertOrUpdateChallengeData(ChallengeData* challenge, const std::string& key);
    ChallengeData* getChallengeDataWithId(int challengeId) const { return _challenges.find(challengeId); }
    // Every challenge by ascending id (new autoreleased array).
    engine::Array* getChalArray() const;

    // Test support: forgets every record.
    void clearForTesting() { _challenges.clear(); }

private:
    ChallengeDataManager() = default;
    RecordTable<ChallengeData> _challenges;
};

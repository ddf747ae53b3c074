/*
 * Keeps the shared table of challenges and hands them out as a new array in id order.
 */
#include "data/ChallengeDataManager.h"

#include <algorithm>

ChallengeDataManager* ChallengeDataManager::sharedChallengeDataManager()
{
    static ChallengeDataManager manager;
    return &manager;
}

void ChallengeDataManager::insertOrUpdateChallengeData(ChallengeData* challenge, const std::string& key)
{
    _challenges.insert(challenge, key);
}

engine::Array* ChallengeDataManager::getChalArray() const
{
    std::vector<ChallengeData*> all = _challenges.records();
    // The sort is stable, so records with equal ids keep the order in which the table returned
    // them.
    std::stable_sort(all.begin(), all.end(), [](ChallengeData* a, ChallengeData* b) {
        return a->getChallengeId() < b->getChallengeId();
    });
    engine::Array* result = engine::Array::create();
    for (ChallengeData* c : all) {
        result->addObject(c);
    }
    return result;
}

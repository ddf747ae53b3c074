/*
 * Gives the whole program one shared table of dialogue records, filed under text keys.
 */
#include "data/TalkDataManager.h"

TalkDataManager* TalkDataManager::sharedTalkDataManager()
{
    static TalkDataManager manager;
    return &manager;
}

void TalkDataManager::insertOrUpdateTalkData(TalkData* talk, const std::string& key)
{
    _talks.insert(talk, key);
}

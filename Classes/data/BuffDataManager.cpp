/*
 * Keeps the shared table of status effects; a null record is ignored on insertion.
 */
#include "data/BuffDataManager.h"

BuffDataManager* BuffDataManager::sharedBuffManager()
{
    static BuffDataManager manager;
    return &manager;
}

void BuffDataManager::insertOrUpdateBuffManager(BuffData* buff)
{
    if (buff) {
        _buffs.insert(buff, std::to_string(buff->getBuffId()));
    }
}

/*
 * Keeps the weapon records in one table, looks them up by id or type, and writes ownership changes
 * to gunOpen.plist without touching the record.
 */
#include "data/GunDataManager.h"

#include "data/SaveFile.h"
#include "engine/base/Log.h"

#include <algorithm>

GunDataManager* GunDataManager::sharedGunDataManager()
{
    static GunDataManager manager;
    return &manager;
}

void GunDataManager::insertOrUpdateGunData(GunData* gun, const std::string& key)
{
    _guns.insert(gun, key);
}

GunData* GunDataManager::getGunDataWithID(int gunId) const
{
    if (gunId == 0) {
        return nullptr;
    }
    return _guns.find(gunId);
}

engine::Array* GunDataManager::getGunWithType(int type) const
{
    std::vector<GunData*> matching;
    for (GunData* gun : _guns.records()) {
        if (gun->getGunType() == type) {
            matching.push_back(gun);
        }
    }
    // Sorting stably keeps weapons of equal price in the order the table lists them.
    std::stable_sort(matching.begin(), matching.end(),
                     [](GunData* a, GunData* b) { return a->getPrice() < b->getPrice(); });
    engine::Array* result = engine::Array::create();
    for (GunData* gun : matching) {
        result->addObject(gun);
    }
    return result;
}

void GunDataManager::setWhetherOpen(int gunId, int value)
{
    // The id is checked against the loaded records first, so an unknown weapon cannot reach the
    // save file.
    if (!getGunDataWithID(gunId)) {
        engine::logError("GunDataManager: no weapon %d; gunOpen.plist left unchanged", gunId);
        return;
    }
    savefile::writeFlatValue("gunOpen.plist", std::to_string(gunId), std::to_string(value));
}

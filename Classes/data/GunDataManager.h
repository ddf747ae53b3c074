#pragma once
// Holds the weapons and writes which ones the player owns.
#include "data/GunData.h"
#include "data/RecordTable.h"
#include "engine/base/Array.h"

#include <string>

class GunDataManager {
public:
    static GunDataManager* sharedGunDataManager();
    virtual ~GunDataManager() = default;

    void insertOrUpdateGunData(GunData* gun, const std::string& key);
    // Null for id 0 and for unknown ids.
    GunData* getGunDataWithID(int gunId) const;
    // The weapons of one type by ascending price (new autoreleased array).
    engine::Array* getGunWithType(int type) const;
    engine::Dictionary* getGunDic() const { return _guns.dictionary(); }

    // gunOpen[gunId] = value (1 owned); the record is left to the caller.
    void setWhetherOpen(int gunId, int value);

    // Test support: forgets every record.
    void clearForTesting() { _guns.clear(); }

private:
    GunDataManager() = default;
    RecordTable<GunData> _guns;
};

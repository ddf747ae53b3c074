#pragma once
// Holds the status effects, keyed by the decimal text of their id.
#include "data/BuffData.h"
#include "data/RecordTable.h"

class BuffDataManager {
public:
    static BuffDataManager* sharedBuffManager();
    virtual ~BuffDataManager() = default;

    virtual engine::Dictionary* getBuffer() const { return _buffs.dictionary(); }
    virtual void setBuffer(engine::Dictionary* dic) { _buffs.setDictionary(dic); }

    void insertOrUpdateBuffManager(BuffData* buff);
    BuffData* getbuffDataWithBuffId(int buffId) const { return _buffs.find(buffId); }

    // Test support: forgets every record.
    void clearForTesting() { _buffs.clear(); }

private:
    BuffDataManager() = default;
    RecordTable<BuffData> _buffs;
};

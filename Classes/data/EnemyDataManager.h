#pragma once
// Holds the enemy types, keyed by the decimal text of their id.
#include "data/EnemyData.h"
#include "data/RecordTable.h"

class EnemyDataManager {
public:
    static EnemyDataManager* shareEnemyDataManager();
    virtual ~EnemyDataManager() = default;

    virtual engine::Dictionary* getEnemtDic() const { return _enemies.dictionary(); }
    virtual void setEnemtDic(engine::Dictionary* dic) { _enemies.setDictionary(dic); }

    void insertOrUpdateEnemyData(EnemyData* enemy);
    EnemyData* getEnemyDataWithId(int enemyId) const { return _enemies.find(enemyId); }

    // Test support: forgets every record.
    void clearForTesting() { _enemies.clear(); }

private:
    EnemyDataManager() = default;
    RecordTable<EnemyData> _enemies;
};

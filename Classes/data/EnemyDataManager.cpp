/*
 * Keeps the shared table of enemy types; a null record is ignored on insertion.
 */
#include "data/EnemyDataManager.h"

EnemyDataManager* EnemyDataManager::shareEnemyDataManager()
{
    static EnemyDataManager manager;
    return &manager;
}

void EnemyDataManager::insertOrUpdateEnemyData(EnemyData* enemy)
{
    if (enemy) {
        _enemies.insert(enemy, std::to_string(enemy->getEnemyId()));
    }
}

/*
 * Holds the looks, weapons, attack values and toughness of one enemy type as properties with
 * generated accessors. It describes the type and has no field for a position or another state of a
 * single enemy in battle.
 */
#pragma once
// One enemy type.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class EnemyData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(EnemyData)

    virtual bool init()
    {
        // Replaces the 0 of the declaration, so a record whose life was not filled in afterwards
        // reads -1 and differs from one with a life of 0.
        setLife(-1);
        setDefense(0);
        setSkillCD(0);
        return true;
    }

    // Must be set before the record goes to EnemyDataManager, which builds the table key from it.
    RAVEL_PROPERTY(int, _enemyId, EnemyId, 0)
    // 1: its arrival is announced with a warning.
    RAVEL_PROPERTY(int, _enemyType, EnemyType, 0)
    RAVEL_TEXT_PROPERTY(_enemyName, EnemyName)
    RAVEL_TEXT_PROPERTY(_enemyEnName, EnemyEnName)
    RAVEL_TEXT_PROPERTY(_description, Description)
    RAVEL_PROPERTY(int, _enemyAILv, EnemyAILv, 0)
    RAVEL_TEXT_PROPERTY(_headIcon, HeadIcon)
    RAVEL_TEXT_PROPERTY(_modelIcon, ModelIcon)
    RAVEL_PROPERTY(int, _skillId, SkillId, 0)
    RAVEL_PROPERTY(int, _skillCD, SkillCD, 0)
    RAVEL_PROPERTY(int, _handGunId, HandGunId, 0)
    RAVEL_PROPERTY(int, _handGunType, HandGunType, 0)
    RAVEL_PROPERTY(int, _gunId, GunId, 0)
    RAVEL_PROPERTY(int, _gunType, GunType, 0)
    RAVEL_PROPERTY(int, _castId, CastId, 0)
    RAVEL_PROPERTY(int, _castType, CastType, 0)
    RAVEL_PROPERTY(int, _castNum, CastNum, 0)
    RAVEL_PROPERTY(int, _attackDamage, AttackDamage, 0)
    RAVEL_PROPERTY(int, _attackInterval, AttackInterval, 0)
    RAVEL_PROPERTY(int, _attackDistance, AttackDistance, 0)
    RAVEL_PROPERTY(int, _life, Life, 0)
    RAVEL_PROPERTY(int, _defense, Defense, 0)

protected:
    EnemyData() = default;
};

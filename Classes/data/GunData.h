#pragma once
// One weapon of any kind. Ids are grouped by kind: side arms from 1000, main
// guns from 2000 and 3000 (3000 and 3001 fire rockets), throwables from 4000.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class GunData : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(GunData)

    virtual bool init()
    {
        _name.clear();
        return true;
    }

    RAVEL_PROPERTY(int, _gunId, GunId, 0)
    RAVEL_TEXT_PROPERTY(_inGameIcon, InGameIcon)
    // 1 owned, 0 locked.
    RAVEL_PROPERTY(int, _whetherOpen, WhetherOpen, 0)
    RAVEL_TEXT_PROPERTY(_weaponIcon, WeaponIcon)
    RAVEL_TEXT_PROPERTY(_bigWeaponIcon, BigWeaponIcon)
    // 1 side arm, 2 main gun, 3 throwable.
    RAVEL_PROPERTY(int, _gunType, GunType, 0)
    RAVEL_PROPERTY(int, _attack, Attack, 0)
    RAVEL_PROPERTY(int, _shootintDistance, ShootintDistance, 0)
    // Seconds between two shots.
    RAVEL_PROPERTY(float, _speed, Speed, 0.0f)
    RAVEL_PROPERTY(int, _reload, Reload, 0)
    RAVEL_PROPERTY(int, _recoil, Recoil, 0)
    RAVEL_PROPERTY(int, _ammunition, Ammunition, 0)
    // Magazines including the first; 9 means unlimited.
    RAVEL_PROPERTY(int, _durable, Durable, 0)
    RAVEL_PROPERTY(int, _freeze, Freeze, 0)
    RAVEL_PROPERTY(int, _frozen, Frozen, 0)
    RAVEL_PROPERTY(int, _dizzy, Dizzy, 0)
    RAVEL_PROPERTY(int, _speedUp, SpeedUp, 0)
    RAVEL_PROPERTY(int, _slowDown, SlowDown, 0)
    RAVEL_PROPERTY(int, _price, Price, 0)
    RAVEL_PROPERTY(int, _model, Model, 0)
    RAVEL_PROPERTY(int, _sound, Sound, 0)
    RAVEL_PROPERTY(int, _fireCD, FireCD, 0)
    RAVEL_PROPERTY(int, _bulletType, BulletType, 0)
    RAVEL_PROPERTY(int, _energy, Energy, 0)
    // 0 none, 2 stun.
    RAVEL_PROPERTY(int, _specilType, SpecilType, 0)
    // The carrier's animation set: 1, 2, 4, 5 or 6.
    RAVEL_PROPERTY(int, _actionFlag, ActionFlag, -1)
    RAVEL_FIXED_TEXT_PROPERTY(_name, Name, 32)

protected:
    GunData() = default;
};

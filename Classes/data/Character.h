/*
 * Holds one playable character's description, statistics and equipment ids as properties with
 * generated accessors. Equipment is kept as ids and types, not as pointers to the weapon records,
 * so a user of the record looks the weapon up itself.
 */
#pragma once
// One playable character and the equipment saved for it.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

class Character : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(Character)

    virtual bool init()
    {
        // These four are the texts of limited capacity; the other texts are left as constructed.
        _openDes.clear();
        _name.clear();
        _resHeadOne.clear();
        _resHeadTwo.clear();
        setDefense(0);
        return true;
    }

    // The third macro argument forms the accessor names: Defense gives the setDefense that init
    // calls, and WhetherOpen the getWhetherOpen that AchievementTracker reads. Renaming it breaks
    // such callers.
    RAVEL_PROPERTY(int, _characterId, CharacterId, 0)
    // Skeletal animation name; its files add "0.png", "0.plist", ".ExportJson".
    RAVEL_TEXT_PROPERTY(_playerEnName, PlayerEnName)
    RAVEL_TEXT_PROPERTY(_description, Description)
    RAVEL_TEXT_PROPERTY(_modelIcon, ModelIcon)
    RAVEL_PROPERTY(int, _skillId, SkillId, 0)
    RAVEL_PROPERTY(int, _handGunId, HandGunId, 0)
    RAVEL_PROPERTY(int, _gender, Gender, 0)
    RAVEL_PROPERTY(int, _handGunType, HandGunType, 0)
    RAVEL_PROPERTY(int, _gunId, GunId, 0)
    RAVEL_PROPERTY(int, _gunType, GunType, 0)
    RAVEL_PROPERTY(int, _castWeaponId, CastWeaponId, 0)
    RAVEL_PROPERTY(int, _castType, CastType, 0)
    RAVEL_PROPERTY(int, _castNumber, CastNumber, 0)
    RAVEL_PROPERTY(int, _clothingId, ClothingId, 0)
    RAVEL_PROPERTY(int, _clothingType, ClothingType, 0)
    // 0 available, any other value locked.
    RAVEL_PROPERTY(int, _whetherOpen, WhetherOpen, 0)
    RAVEL_PROPERTY(int, _openCondition, OpenCondition, 0)
    RAVEL_PROPERTY(int, _difficulty, Difficulty, 0)
    RAVEL_PROPERTY(int, _power, Power, 0)
    RAVEL_PROPERTY(int, _controlTime, ControlTime, 0)
    RAVEL_PROPERTY(int, _life, Life, 0)
    RAVEL_PROPERTY(int, _price, Price, 0)
    RAVEL_PROPERTY(int, _defense, Defense, 0)
    RAVEL_FIXED_TEXT_PROPERTY(_openDes, OpenDes, 64)
    RAVEL_FIXED_TEXT_PROPERTY(_name, Name, 64)
    RAVEL_FIXED_TEXT_PROPERTY(_resHeadOne, ResHeadOne, 64)
    RAVEL_FIXED_TEXT_PROPERTY(_resHeadTwo, ResHeadTwo, 64)

protected:
    // Protected, so outside code goes through create and does not construct a character directly.
    Character() = default;
};

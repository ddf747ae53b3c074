#pragma once
// One level of one skill; getNextSkillId links to the next level's record.
#include "data/RecordProperty.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

#include <optional>
#include <vector>

class SkillData : public engine::Ref {
public:
    // A list of buff ids, or none at all (std::nullopt): callers that apply
    // buffs tell "no list" apart from a list.
    using BuffIdList = std::optional<std::vector<int>>;

    ENGINE_CREATE_FUNC(SkillData)

    virtual bool init() { return true; }

    RAVEL_PROPERTY(int, _skillId, SkillId, 0)
    // Kind 1 needs the extra "action/manniu" animation.
    RAVEL_PROPERTY(int, _skillType, skillType, 0)
    RAVEL_TEXT_PROPERTY(_skillName, SkillName)
    RAVEL_TEXT_PROPERTY(_skillDescription, SkillDescription)
    // 1 to 5; 5 is the top level.
    RAVEL_PROPERTY(int, _skillLV, SkillLV, 0)
    RAVEL_TEXT_PROPERTY(_skillIcon, SkillIcon)
    // -1 at the top level.
    RAVEL_PROPERTY(int, _nextSkillId, NextSkillId, 0)
    RAVEL_PROPERTY(int, _damageType, DamageType, 0)
    RAVEL_PROPERTY(int, _damage, Damage, 0)
    RAVEL_PROPERTY(int, _region, Region, 0)
    RAVEL_PROPERTY(int, _skillRange, SkillRange, 0)
    RAVEL_PROPERTY(int, _distance, Distance, 0)

public:
    virtual const std::string& getBuff() const { return _buff; }
    // Stores the raw text and derives both buff lists from it: "0" means no
    // lists; otherwise comma-separated "kind|…|id" pieces, kind 1 feeding the
    // buff list and kind 2 the debuff list.
    virtual void setBuff(const std::string& text);

    RAVEL_PROPERTY(int, _item, Item, 0)
    RAVEL_PROPERTY(int, _amount, Amount, 0)
    RAVEL_PROPERTY(int, _coolDown, CoolDown, 0)
    RAVEL_PROPERTY(int, _skillPoint, SkillPoint, 0)

public:
    virtual BuffIdList getBuffArr() const { return _buffArr; }
    virtual void setBuffArr(BuffIdList list) { _buffArr = std::move(list); }
    virtual BuffIdList getDebuff() const { return _debuff; }
    virtual void setDebuff(BuffIdList list) { _debuff = std::move(list); }

protected:
    SkillData() = default;

private:
    std::string _buff;
    BuffIdList _buffArr;
    BuffIdList _debuff;
};

/*
 * Plays the hint armature the first time the node enters a scene; _shown keeps a later entry from
 * adding a second one.
 */
#include "menus/SkillEffect.h"

#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/ArmatureDataManager.h"

bool SkillEffect::init()
{
    return initWithColor(engine::Color4B(0, 0, 0, 0), kSize, kSize);
}

void SkillEffect::onEnter()
{
    engine::LayerColor::onEnter();
    if (!_shown) show();
}

void SkillEffect::show()
{
    // Set before loading, so a failed load is not tried again on the next entry.
    _shown = true;
    engine::ArmatureDataManager::shared().addArmatureFileInfo("skill_tishi0.png", "skill_tishi0.plist",
                                                             "skill_tishi.ExportJson");
    engine::Armature* hint = engine::Armature::create("skill_tishi");
    if (!hint) {
        engine::logError("SkillEffect: no armature skill_tishi in skill_tishi.ExportJson; no upgrade hint");
        return;
    }
    hint->getAnimation()->playByIndex(0);
    // Lines the armature's bottom-left corner up with the box's origin.
    hint->setAnchorPoint(engine::Vec2(0, 0));
    addChild(hint);
}

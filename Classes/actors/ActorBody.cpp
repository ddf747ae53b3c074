/*
 * Stateless helpers that build and drive an actor's skeletal body. createActorArmature makes the
 * armature, mountArmature hangs it on the actor, and the other calls then change its weapon
 * picture, tint it or hook its frame events. Those later calls ignore a null armature;
 * mountArmature dereferences it, so a failed creation must be caught before mounting.
 */
#include "actors/ActorBody.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace actorbody {

engine::Armature* createActorArmature(const std::string& name)
{
    if (name.empty()) {
        engine::logError("actor: the record names no animation");
        return nullptr;
    }
    // Registration has to come first, because create is given nothing but the name.
    engine::ArmatureDataManager::shared().addArmatureFileInfo(name + "0.png", name + "0.plist",
                                                              name + ".ExportJson");
    engine::Armature* armature = engine::Armature::create(name);
    if (!armature) {
        engine::logError("actor: %s.ExportJson gives no armature %s", name.c_str(), name.c_str());
    }
    return armature;
}

void mountArmature(engine::Node* actor, engine::Armature* armature)
{
    const engine::Size size = armature->getContentSize();
    actor->setContentSize(size);
    // An 80 x 120 armature is placed at (40, 60).
    armature->setPosition(size.width * 0.5f, size.height * 0.5f);
    actor->addChild(armature, 0, 0);
}

void showWeaponPicture(engine::Armature* armature, int weaponId)
{
    if (!armature) return;
    engine::Bone* bone = armature->getBone("qiang");
    if (!bone) return;
    const std::string frameName = std::to_string(weaponId) + ".png";
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        engine::ArmatureDataManager::shared().reportMissingFrame(armature->getName(), frameName);
        return;
    }
    engine::Sprite* shown = bone->getDisplay(0);
    // The same picture alone is no reason to skip: while another display index is active, display
    // 0 must still be brought back.
    if (shown && bone->getDisplayIndex() == 0 && shown->isFrameDisplayed(frame)) return;
    bone->changeDisplayByIndex(-1, true);
    bone->addDisplay(frame, 0);
    bone->changeDisplayByIndex(0, true);
}

// ownColour is copied into the last step, which runs after this call has returned, when the
// caller's reference may be gone.
void flashHit(engine::Armature* armature, const engine::Color3B& ownColour)
{
    if (!armature) return;
    // The steps act on the node running them, so they hold no reference to it.
    armature->runAction(engine::Sequence::create(
        engine::CallFuncN::create([](engine::Node* node) { node->setColor(engine::Color3B(255, 0, 0)); }),
        engine::DelayTime::create(0.2f),
        engine::CallFuncN::create([ownColour](engine::Node* node) { node->setColor(ownColour); })));
}

void listenForStandEvents(engine::Armature* armature, std::function<void()> backToStand)
{
    if (!armature) return;
    // The callback holds its own copy of backToStand, so whatever that function captured must stay
    // valid while frame events can fire.
    armature->getAnimation()->setFrameEventCallFunc(
        [backToStand](engine::Armature*, const std::string& eventName) {
            if (eventName == "100" || eventName == "101") backToStand();
        });
}

} // namespace actorbody

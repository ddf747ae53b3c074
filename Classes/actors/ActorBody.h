#pragma once
// What the player and the enemies do alike with their skeletal animation:
// loading it from its three files, the weapon picture on bone "qiang", the
// red hit flash and the frame events that end an attack pose.
#include "engine/base/Color.h"

#include <functional>
#include <string>

namespace engine {
class Armature;
class Node;
}

namespace actorbody {

// Registers "N0.png", "N0.plist" and "N.ExportJson" and creates armature N.
// Null, with a log line naming the description, when it cannot be built.
engine::Armature* createActorArmature(const std::string& name);

// Puts the armature at the centre of the actor, which takes the armature's
// size as its body box (the actor's position is the box's lower-left corner).
void mountArmature(engine::Node* actor, engine::Armature* armature);

// Shows sprite frame "<weaponId>.png" as display 0 of bone "qiang". Cheap
// when the picture is already shown, since the player refreshes it on every
// run command.
void showWeaponPicture(engine::Armature* armature, int weaponId);

// Red for 0.2 s, then back to the actor's own colour.
void flashHit(engine::Armature* armature, const engine::Color3B& ownColour);

// Frame events "100" and "101" call backToStand.
void listenForStandEvents(engine::Armature* armature, std::function<void()> backToStand);

} // namespace actorbody

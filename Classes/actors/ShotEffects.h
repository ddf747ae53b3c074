#pragma once
// The pictures a shot shows, shared by the player and the gun-carrying
// enemies: the spray (2001) and hammer (2002) of the close-range weapons,
// and the flame behind a rocket (3000, 3001). They hurt nothing; the
// shooter applies the damage whether or not a picture could be shown.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class BulletSprite;
class GameEffect;
class HuoyanEffect;

namespace shoteffects {

constexpr int kCloseRangeEffectZ = 103;

bool isCloseRange(int gunId);
bool isRocket(int gunId);

// The spray or hammer of weapon `gunId` at the muzzle, on `map`, facing the
// shooter's way (ACTION_LEFT or ACTION_RIGHT); it plays once and removes
// itself. Null, with a log line, when the effect cannot be made.
GameEffect* showCloseRangeEffect(engine::Node* map, int gunId, const engine::Vec2& muzzle, int facing);

// The flame at the rocket's tail; it lasts as long as the rocket flies.
HuoyanEffect* addFlameTrail(BulletSprite* rocket);

} // namespace shoteffects

/*
 * Sorts gun ids into close-range weapons and rockets, and puts the matching effect on the map or
 * on the bullet. Player::showBullet asks the two tests first and then calls the effect function
 * that fits. The effects are decoration: both functions return null when theirs cannot be made,
 * and the damage is left to the caller.
 */
#include "actors/ShotEffects.h"

#include "actors/ActorTypes.h"
#include "actors/BulletSprite.h"
#include "effects/GameEffect.h"
#include "effects/HuoyanEffect.h"
#include "engine/base/Log.h"

namespace {
constexpr int kSpray = 2001;
constexpr int kHammer = 2002;
constexpr int kRocket = 3000;
constexpr int kHeavyRocket = 3001;
// The hammer's blow lands a little farther from the muzzle than the spray.
constexpr float kHammerReach = 20;
constexpr float kTrailInset = 5;
} // namespace

namespace shoteffects {

bool isCloseRange(int gunId)
{
    return gunId == kSpray || gunId == kHammer;
}

bool isRocket(int gunId)
{
    return gunId == kRocket || gunId == kHeavyRocket;
}

GameEffect* showCloseRangeEffect(engine::Node* map, int gunId, const engine::Vec2& muzzle, int facing)
{
    GameEffect* effect = map ? GameEffect::createGameSkillEffectWithSkillId(-1, gunId) : nullptr;
    if (!effect) {
        engine::logError("weapon %d: its effect cannot be shown; the area hit applies without it", gunId);
        return nullptr;
    }
    const engine::Size size = effect->getContentSize();
    engine::Vec2 at = muzzle;
    if (facing == ACTION_LEFT) {
        // Facing left, the effect starts its full width before the muzzle: muzzle 300, width 80
        // and the hammer give 300 - 80 - 20 = 200, while facing right the hammer gives 320.
        at.x -= size.width;
        if (gunId == kHammer) at.x -= kHammerReach;
        effect->setScaleX(1);
    } else if (facing == ACTION_RIGHT) {
        if (gunId == kHammer) at.x += kHammerReach;
        effect->setScaleX(-1);
    }
    effect->setPosition(engine::Vec2(at.x, at.y - size.height * 0.5f));
    map->addChild(effect, kCloseRangeEffectZ);
    effect->runSkillEffectAction();
    return effect;
}

HuoyanEffect* addFlameTrail(BulletSprite* rocket)
{
    HuoyanEffect* flame = rocket ? HuoyanEffect::create() : nullptr;
    if (!flame) return nullptr;
    // Just inside the far end of the rocket's width: a rocket 40 wide carries its flame at x 35.
    flame->setPosition(engine::Vec2(rocket->getContentSize().width - kTrailInset, 0));
    rocket->addChild(flame);
    return flame;
}

} // namespace shoteffects

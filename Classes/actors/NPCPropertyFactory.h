#pragma once
// The property bag both fighting actors carry as their second base class:
// what the actor code and the projectiles read and write of one another.
// Most of these are never set by the game; they keep their zero values.
#include "data/RecordProperty.h"
#include "engine/base/Geometry.h"

#include <string>

class NPCPropertyFactory {
public:
    virtual ~NPCPropertyFactory() = default;

    RAVEL_TEXT_PROPERTY(_actionName, ActionName)
    RAVEL_TEXT_PROPERTY(_jsonUrl, JsonUrl)
    RAVEL_TEXT_PROPERTY(_pngRes, PngRes)
    RAVEL_TEXT_PROPERTY(_plist, Plist)
    RAVEL_PROPERTY(engine::Vec2, _gunPosSffset, GunPosSffset, engine::Vec2())
    RAVEL_PROPERTY(engine::Vec2, _handPosLeftSffset, HandPosLeftSffset, engine::Vec2())
    RAVEL_PROPERTY(engine::Vec2, _handPosRightSffset, HandPosRightSffset, engine::Vec2())
    RAVEL_PROPERTY(engine::Vec2, _handLeftSffset, HandLeftSffset, engine::Vec2())
    RAVEL_PROPERTY(engine::Vec2, _handRightSffset, HandRightSffset, engine::Vec2())
    RAVEL_PROPERTY(engine::Vec2, _actionPosition, ActionPosition, engine::Vec2())
    // Muzzle offset of the weapon in hand (the player sets it on every load).
    RAVEL_PROPERTY(engine::Vec2, _bulletOffset, BulletOffset, engine::Vec2())
    // Rounds left just before a shot; also the shot's own tag.
    RAVEL_PROPERTY(int, _bulletTag, BulletTag, 0)
    RAVEL_PROPERTY(int, _enemDeffic, EnemDeffic, 0)
    // Horizontal reach within which an enemy attacks, in points.
    RAVEL_PROPERTY(int, _attackDis, AttackDis, 0)
    // Sideways drift per frame while jumping or dropping: x - enemySpeed.
    RAVEL_PROPERTY(int, _enemySpeed, EnemySpeed, 0)
    RAVEL_PROPERTY(int, _enemyAiLevel, EnemyAiLevel, 0)

protected:
    NPCPropertyFactory() = default;
};

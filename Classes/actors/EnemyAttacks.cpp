// What an enemy does in its attack state: a shooter's bullet, a melee
// strike, or in mode 2 the player's own weapon.
#include "actors/Enemy.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorBody.h"
#include "actors/BulletSprite.h"
#include "actors/EnemyBullet.h"
#include "actors/Player.h"
#include "actors/ShotEffects.h"
#include "app/SoundManager.h"
#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureBone.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/render/Texture2D.h"

#include <cmath>

namespace {

constexpr float kShooterDelay = 0.5f;
constexpr float kStrikeDelay = 0.6f;
constexpr int kStrikePush = 100;
constexpr int kReloadEffect = 30;
constexpr int kChangeGunEffect = 28;

} // namespace

// Refreshes the facing before choosing an attack, because bullet offsets, the sign of a push and
// the recoil are all taken from _facing. Mode 2 without a loaded gun falls through to the ordinary
// shooter or melee attack.
void Enemy::npcFire()
{
    if (_noFire)
        return;
    setEnemyDirection();
    if (GameData::sharedGameData()->getSelectGameModel() == 2 && _gun) {
        gunRoutine();
        return;
    }
    if (_isShooter)
        shooterAttack();
    else
        meleeAttack();
}

// Runs as one sequence: set the cool-down and start animation 3, wait kShooterDelay, then create
// the bullet. The cool-down starts with the wind-up here, whereas meleeAttack starts it when the
// strike lands.
void Enemy::shooterAttack()
{
    if (_attackCooldown != 0 || !_sceneLayer)
        return;
    _sceneLayer->setEnemyDiscriptionAnyTime(this);
    runAction(engine::Sequence::create(
        engine::CallFuncN::create([](engine::Node* node) {
            auto* enemy = static_cast<Enemy*>(node);
            if (enemy->_data)
                enemy->_attackCooldown = enemy->_data->getAttackInterval();
            enemy->updateAnimation(3);
        }),
        engine::DelayTime::create(kShooterDelay),
        engine::CallFuncN::create([](engine::Node* node) {
            auto* enemy = static_cast<Enemy*>(node);
            if (!enemy->_data || !enemy->_sceneLayer)
                return;
            const engine::Vec2 g = enemy->getGunPosSffset();
            const engine::Vec2 b = enemy->getBulletOffset();
            const engine::Vec2 a = enemy->_armature ? enemy->_armature->getPosition() : engine::Vec2();
            const engine::Vec2 at = enemy->getPosition();
            const float y = at.y + a.y + g.y + b.y - 10;
            // The gun and bullet offsets are mirrored for the right side, while the armature's own
            // offset is not. With at.x 300, a.x 0 and g.x + b.x = -50, the bullet starts at 200
            // facing left and at 400 facing right.
            const float x = enemy->_facing == ACTION_LEFT ? at.x + a.x + g.x + b.x - 50 : at.x + a.x - g.x - b.x + 50;
            if (EnemyBullet* bullet = EnemyBullet::createBulletSprite(enemy->_data, engine::Vec2(x, y), enemy->_facing,
                                                                       enemy->_sceneLayer, 0))
                bullet->startFlight();
            enemy->updateAnimation(0);
        })));
}

void Enemy::meleeAttack()
{
    if (_knockedBack || !_sceneLayer)
        return;
    if (_attackCooldown != 0) {
        updateAnimation(0);
        return;
    }
    // One strike at a time: the cool-down starts only when it lands, and
    // the attack state asks again every frame meanwhile.
    if (_strikePending)
        return;
    // Cleared when the strike lands, or by startSkill, which stops the action that would have
    // cleared it.
    _strikePending = true;
    _sceneLayer->setEnemyDiscriptionAnyTime(this);
    updateAnimation(3);
    runAction(engine::Sequence::create(engine::DelayTime::create(kStrikeDelay), engine::CallFuncN::create([](engine::Node* node) {
        auto* enemy = static_cast<Enemy*>(node);
        // Cleared before the early return, so that a strike that comes to nothing does not block
        // later ones.
        enemy->_strikePending = false;
        if (!enemy->_sceneLayer || !enemy->_data)
            return;
        // The sign of the push gives its direction, -100 to the left and 100 to the right, and the
        // facing is read at the moment of landing, 0.6 seconds after the strike began.
        enemy->_sceneLayer->userHurt(enemy->_facing == ACTION_LEFT ? -kStrikePush : kStrikePush, 1, 0);
        enemy->_attackCooldown = enemy->_data->getAttackInterval();
    })));
}

// ---- mode 2: the player's weapon in an enemy's hands ---------------------------------

void Enemy::gunRoutine()
{
    // Fires at most one round per call, then decides what follows an emptied magazine: a reload,
    // or the hand gun when the last magazine is spent.
    if (!_sceneLayer || !_gun)
        return;
    _sceneLayer->setEnemyDiscriptionAnyTime(this);
    if (_laveBulletNum < 1) {
        // A magazine count of 9 is never lowered in this method, so such a gun reloads without
        // end. With another count nothing is started here: a reload begun by the last shot refills
        // the gun by itself.
        if (_magezineNum == 9)
            gunReload();
        return;
    }
    if (_fireCD >= 0.1f)
        return;
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(_gunId);
    setBulletTag(_laveBulletNum);
    gunShot();
    _laveBulletNum -= 1;
    _fireCD = _gun->getSpeed();
    if (_laveBulletNum > 0)
        return;
    if (_magezineNum == 9) {
        gunReload();
        return;
    }
    // With a count of 2, emptying the magazine leaves 1 and reloads; emptying the next leaves 0
    // and goes on to the hand gun.
    if (_magezineNum > 0)
        _magezineNum -= 1;
    if (_magezineNum > 0) {
        gunReload();
        return;
    }
    SoundManager::sharedSoundManager()->playMyEffect(kChangeGunEffect);
    if (GunData* handGun = GunDataManager::sharedGunDataManager()->getGunDataWithID(GameData::sharedGameData()->getHandGunId()))
        loadGun(handGun);
}

void Enemy::gunReload()
{
    engine::log("换子弹return前");
    if (!_gun)
        return;
    // Guns of a type other than 1 are refilled at once, with no animation, sound or wait.
    if (_gunType != 1) {
        _laveBulletNum = _gun->getAmmunition();
        return;
    }
    if (_reloading)
        return;
    engine::log("下面执行换子弹相关代码");
    _reloading = true;
    updateAnimation(8);
    SoundManager::sharedSoundManager()->playMyEffect(kReloadEffect);
    // The rounds arrive only after the wait, so _laveBulletNum stays below 1 and gunRoutine cannot
    // fire in between.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(_gun->getReload())), engine::CallFuncN::create([](engine::Node* node) {
            auto* enemy = static_cast<Enemy*>(node);
            enemy->updateAnimation(0);
            if (enemy->_gun)
                enemy->_laveBulletNum = enemy->_gun->getAmmunition();
            enemy->_reloading = false;
        })));
}

void Enemy::gunShot()
{
    engine::TMXTiledMap* map = _sceneLayer ? _sceneLayer->getTiledMap() : nullptr;
    if (!map || !_gun)
        return;
    updateAnimation(3);
    actorbody::listenForStandEvents(_armature, [this] { updateAnimation(0); });
    engine::Vec2 fire;
    if (_armature) {
        if (engine::Bone* bone = _armature->getBone("fire")) {
            const engine::AffineTransform& toArmature = bone->getNodeToArmatureTransform();
            fire = engine::Vec2(toArmature.tx, toArmature.ty);
        }
    }
    const engine::Vec2 at = getPosition();
    const engine::Vec2 a = _armature ? _armature->getPosition() : engine::Vec2();
    float recoil = 0;
    engine::Vec2 muzzle;
    // Recoil points against the shot. From at.x 200 with a.x 0 and fire.x -30, the muzzle is at
    // 165 facing left and at 235 facing right, where the bone's offset is mirrored.
    if (_facing == ACTION_LEFT) {
        recoil = static_cast<float>(_gun->getRecoil());
        muzzle = engine::Vec2(at.x + a.x + fire.x - 5, at.y + a.y + fire.y);
    } else if (_facing == ACTION_RIGHT) {
        recoil = -static_cast<float>(_gun->getRecoil());
        muzzle = engine::Vec2(at.x + a.x - fire.x + 5, at.y + a.y + fire.y);
    }
    if (shoteffects::isCloseRange(_gunId)) {
        // Close range: the area hit, with or without its picture. No bullet
        // and no recoil.
        shoteffects::showCloseRangeEffect(map, _gunId, muzzle, _facing);
        Player* player = _sceneLayer->getUserPlayer();
        // The reach is a box around the enemy: horizontally less than the gun's distance,
        // vertically less than 20. The facing only gives the sign of the attack value.
        if (player && std::fabs(player->getPositionX() - at.x) < static_cast<float>(_gun->getShootintDistance())
            && std::fabs(player->getPositionY() - at.y) < 20) {
            _sceneLayer->userHurt(_facing == ACTION_LEFT ? -_gun->getAttack() : _gun->getAttack(), 2, 0);
        }
        return;
    }
    BulletSprite* bullet = BulletSprite::createWithTexture(_bulletBatch ? _bulletBatch->getTexture() : nullptr);
    if (!bullet)
        return;
    bullet->setInfo(muzzle, 1.0f, _gun, _facing, BulletSprite::kOwnerEnemy, _sceneLayer, getBulletTag(), 0);
    if (shoteffects::isRocket(_gunId))
        shoteffects::addFlameTrail(bullet);
    map->addChild(bullet, getBulletTag() + 22, getBulletTag() + 22);
    setPositionX(at.x + recoil);
    bullet->startFlight();
}

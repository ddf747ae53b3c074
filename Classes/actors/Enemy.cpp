#include "actors/Enemy.h"

#include "actors/ActorBody.h"
#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/GunDataManager.h"
#include "data/SkillDataManager.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"

#include <new>

Enemy* Enemy::createNpcSprite(SceneLayer* layer, EnemyData* data)
{
    auto* enemy = new (std::nothrow) Enemy();
    if (enemy && enemy->initNpcSprite(layer, data)) {
        enemy->autorelease();
        return enemy;
    }
    delete enemy;
    return nullptr;
}

bool Enemy::initNpcSprite(SceneLayer* layer, EnemyData* data)
{
    if (!initWithColor(engine::Color4B(100, 0, 0, 0), 0, 0)) return false;
    if (!data) {
        engine::logError("Enemy: no enemy record to build the enemy from");
        return false;
    }
    _sceneLayer = layer;
    _data = data;
    if (data->getSkillId() != 0) {
        _skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(data->getSkillId());
    }
    GameData* gameData = GameData::sharedGameData();
    const int gunId = gameData->getGunId() != 0 ? gameData->getGunId() : gameData->getHandGunId();
    _gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
    _hitPoints = data->getLife();
    _spriteId = data->getEnemyId();

    _armature = actorbody::createActorArmature(data->getEnemyEnName());
    if (!_armature) return false;
    // Animations of ids below 70 are drawn facing right, the others left.
    _armature->setScaleX(data->getEnemyId() < 70 ? -1.0f : 1.0f);
    _ownColour = _armature->getColor();
    actorbody::mountArmature(this, _armature);
    updateAnimation(0);
    initNpcData();
    return true;
}

void Enemy::initNpcData()
{
    if (_skill) _skillCD = _skill->getCoolDown();
    const int id = _data->getEnemyId();
    _isShooter = id == 50 || id == 51 || id == 52;
    _attackCooldown = _data->getAttackInterval();
    setAttackDis(_data->getAttackDistance());
    _fireCD = 0;
    _enemyState = ENEMY_STAND;
    if (GameData::sharedGameData()->getSelectGameModel() == 2 && _gun) {
        _gunId = _gun->getGunId();
        _gunType = _gun->getGunType();
        enemyChangeWeapon(_gunId);
        _magezineNum = _gun->getDurable();
        _laveBulletNum = _gun->getAmmunition();
    }
}

void Enemy::onExit()
{
    unscheduleAllCallbacks();
    unscheduleUpdate();
    engine::LayerColor::onExit();
}

void Enemy::freamUpdate(float) {}

void Enemy::updateAnimation(int state)
{
    if (state == _currentAnim || !_armature) return;
    engine::ArmatureAnimation* animation = _armature->getAnimation();
    if (state >= 0 && static_cast<std::size_t>(state) < animation->getMovementCount()) {
        animation->playByIndex(state);
    }
    _armature->update(0);
    _currentAnim = state;
}

void Enemy::enemyChangeWeapon(int weaponId)
{
    actorbody::showWeaponPicture(_armature, weaponId);
}

void Enemy::setUserAction(int action)
{
    _facing = action;
    if (action == ACTION_LEFT) {
        setEnemySpeed(2);
    } else if (action == ACTION_RIGHT) {
        setEnemySpeed(-2);
    }
}

engine::Size Enemy::getEnemySize() const
{
    return _armature ? _armature->getContentSize() : engine::Size();
}

void Enemy::npcHurt(int) { actorbody::flashHit(_armature, _ownColour); }
void Enemy::blowFly(int) {}
void Enemy::npcJumpDown() {}
void Enemy::vertigo() {}
void Enemy::paralysis() {}

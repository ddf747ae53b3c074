#pragma once
// One zombie, soldier or boss on the stage: its body (node, armature, facing,
// identity and counters) as the stage layer spawns it. What it does each
// frame, and how hits move it, arrive with the enemy behaviour; until then
// an enemy stands where it was spawned and the hit entry points do nothing.
#include "actors/ActorTypes.h"
#include "actors/NPCPropertyFactory.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Armature;
}
class EnemyData;
class GunData;
class SceneLayer;
class SkillData;

class Enemy : public engine::LayerColor, public NPCPropertyFactory {
public:
    static Enemy* createNpcSprite(SceneLayer* layer, EnemyData* data);
    bool initNpcSprite(SceneLayer* layer, EnemyData* data);
    const char* getKindName() const override { return "Enemy"; }
    void onExit() override;

    void freamUpdate(float dt);
    void initNpcData();
    void updateAnimation(int state);
    void enemyChangeWeapon(int weaponId);

    // Hits through the stage layer's relays.
    void npcHurt(int value);
    void blowFly(int dx);
    void npcJumpDown();
    void vertigo();
    void paralysis();
    void moveStop() { _enemyState = ENEMY_STAND; }
    void resetFlag() { _aiStopped = false; }
    void resetDizzy() { _aiStopped = false; _noFire = false; }

    // Facing, with the drift direction it implies (3 → 2, 4 → -2).
    void setUserAction(int action);
    int getUserAction() const { return _facing; }
    engine::Size getEnemySize() const;
    EnemyData* getMyData() const { return _data; }
    engine::Armature* getArmature() const { return _armature; }
    int getCurrentAnim() const { return _currentAnim; }
    int getHitPoints() const { return _hitPoints; }

    virtual int getSpriteId() const { return _spriteId; }
    virtual void setSpriteId(int id) { _spriteId = id; }
    virtual int getJumpState() const { return _jumpState; }
    virtual void setJumpState(int state) { _jumpState = state; }
    virtual bool getIsGravityDown() const { return _isGravityDown; }
    virtual void setIsGravityDown(bool down) { _isGravityDown = down; }
    virtual int getEnemyState() const { return _enemyState; }
    virtual void setEnemyState(int state) { _enemyState = state; }
    virtual bool getEnemyIsLive() const { return _enemyIsLive; }
    virtual void setEnemyIsLive(bool live) { _enemyIsLive = live; }
    virtual int getEnemyTag() const { return _enemyTag; }
    virtual void setEnemyTag(int tag) { _enemyTag = tag; }
    virtual int getNpcLife() const { return _npcLife; }
    virtual void setNpcLife(int life) { _npcLife = life; }
    virtual int getMagezineNum() const { return _magezineNum; }
    virtual void setMagezineNum(int number) { _magezineNum = number; }
    virtual int getLaveBulletNum() const { return _laveBulletNum; }
    virtual void setLaveBulletNum(int number) { _laveBulletNum = number; }
    virtual int getIsHurtCount() const { return _isHurtCount; }
    virtual void setIsHurtCount(int count) { _isHurtCount = count; }

protected:
    Enemy() = default;

private:
    int _spriteId = 0;
    int _jumpState = JUMP_GROUNDED;
    bool _isGravityDown = false;
    int _enemyState = ENEMY_STAND;
    bool _enemyIsLive = false;
    int _enemyTag = 0;
    int _npcLife = 0;
    int _isHurtCount = 0;
    int _magezineNum = 0;
    int _laveBulletNum = 0;
    engine::Color3B _ownColour;
    int _hitPoints = 0;
    int _skillCD = 0;
    int _attackCooldown = 0;
    bool _aiStopped = false;
    bool _noFire = false;
    SceneLayer* _sceneLayer = nullptr;
    EnemyData* _data = nullptr;    // owned by its manager
    SkillData* _skill = nullptr;   // owned by its manager
    GunData* _gun = nullptr;       // owned by its manager
    engine::Armature* _armature = nullptr;  // child
    int _currentAnim = -1;
    int _facing = ACTION_LEFT;
    int _gunId = 0;
    int _gunType = 0;
    bool _isShooter = false;
    float _fireCD = 0;
};

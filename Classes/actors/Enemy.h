#pragma once
// One zombie, soldier or boss on the stage. Each frame it falls under
// gravity, decides by its AI level what to do (walk toward the player or
// along the path the stage proposes, jump up or drop down a platform,
// attack, back off or dodge), carries the command out, and uses its skill
// when the player comes close. Hits push it (or, in challenge 0, take its
// hit points); it dies by falling below the map.
//
// The steps that hand the player's controls back and that end a stun or a
// paralysis run as timers of their own rather than as actions, so that
// stopping the enemy's actions (a stun, the start of a skill) cannot cancel
// them; and an enemy that leaves the stage in the middle of its skill gives
// the controls back as it goes.
#include "actors/ActorTypes.h"
#include "actors/NPCPropertyFactory.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Armature;
class SpriteBatchNode;
}
class EnemyData;
class GunData;
class SceneLayer;
class SkillData;

class Enemy : public engine::LayerColor, public NPCPropertyFactory {
public:
    static constexpr int kSkillVeilTag = 13;

    static Enemy* createNpcSprite(SceneLayer* layer, EnemyData* data);
    ~Enemy() override;
    bool initNpcSprite(SceneLayer* layer, EnemyData* data);
    const char* getKindName() const override { return "Enemy"; }
    void onEnter() override;
    void onExit() override;

    // ---- the frame --------------------------------------------------------
    void freamUpdate(float dt);
    void initNpcData();
    void updateAnimation(int state);
    void enemyChangeWeapon(int weaponId);

    // ---- decisions and commands -------------------------------------------
    // The decision rule, toward a tile coordinate (a path step or the
    // player's own tile).
    void simpleEnemy_AI(const engine::Vec2& tile);
    void npcRun(int direction);
    void npcJump();
    void npcFire();
    bool checkCanRun(int dx);
    bool checkEnemyCanjumpUp() const;
    bool checkEnemyCanJumpDown() const;

    // ---- hits through the stage layer's relays ----------------------------
    void npcHurt(int value);
    void blowFly(int dx);
    void npcJumpDown();
    void vertigo();
    void paralysis();
    void moveStop() { _enemyState = ENEMY_STAND; }
    void resetFlag() { _aiStopped = false; }
    void resetDizzy() { _aiStopped = false; _noFire = false; }

    // ---- timers -----------------------------------------------------------
    void jumpUpdate(float dt);
    void npcHurtUpdate(float dt);
    void enemyFireCDUpdate(float dt);
    void checkCd(float dt);
    void checkSkill(float dt);

    // Facing, with the drift direction it implies (3 → 2, 4 → -2).
    void setUserAction(int action);
    int getUserAction() const { return _facing; }
    engine::Size getEnemySize() const;
    EnemyData* getMyData() const { return _data; }
    engine::Armature* getArmature() const { return _armature; }
    int getCurrentAnim() const { return _currentAnim; }
    int getHitPoints() const { return _hitPoints; }
    float getWalkSpeed() const { return _walkSpeed; }
    void setWalkSpeed(float speed) { _walkSpeed = speed; }
    bool isKnockedBack() const { return _knockedBack; }
    bool isAiStopped() const { return _aiStopped; }
    bool isNoFire() const { return _noFire; }
    bool isInSkill() const { return _inSkill; }
    int getSkillCD() const { return _skillCD; }
    int getAttackCooldown() const { return _attackCooldown; }
    void setAttackCooldown(int seconds) { _attackCooldown = seconds; }
    int getDodgeCounter() const { return _dodgeCounter; }
    int getFallSpeed() const { return _fallSpeed; }
    int getJumpSpeed() const { return _jumpSpeed; }
    bool isLandingEnabled() const { return _landingEnabled; }
    const engine::Vec2& getTargetPoint() const { return _targetPoint; }
    int getKnockTarget() const { return _knockTarget; }
    float getFireCD() const { return _fireCD; }
    int getGunId() const { return _gunId; }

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
    // Frame steps.
    void checkGravity();
    bool checkCollision(int dy);
    // Where a leap's sideways drift from `from` toward `to` may take the body.
    float leapDriftX(float from, float to) const;
    void setEnemyDirection();
    void EnemyDoing();
    void walkToward(float targetX);
    // Death by falling: `underGravity` adds the sound and achievement 1008.
    void fellOff(bool underGravity);
    void goDie();
    void forgetTheStage();

    // Attacks (EnemyAttacks.cpp).
    void shooterAttack();
    void meleeAttack();
    void gunRoutine();
    void gunShot();
    void gunReload();
    void loadGun(GunData* gun);

    // The skill (EnemySkill.cpp).
    void startSkill();
    void skillBaodou();
    void releaseSkill();
    void normalSkill();
    void skill_po();
    void skillEnd();
    // Gives the controls back and lifts the darkening when a skill cannot
    // finish (the enemy leaves the stage in the middle of it).
    void abandonSkill();
    // A one-shot step on the enemy's own timers, untouched by stopAllActions.
    void runApart(const char* key, float delay, void (Enemy::*step)());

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
    bool _inSkill = false;
    bool _skillReleased = false;  // the controls are taken until the skill ends
    int _skillCD = 0;
    int _attackCooldown = 0;
    int _dodgeCounter = 0;
    bool _aiStopped = false;
    bool _noFire = false;
    SceneLayer* _sceneLayer = nullptr;     // the stage layer, an ancestor
    EnemyData* _data = nullptr;            // owned by its manager; forgotten on leaving
    SkillData* _skill = nullptr;           // owned by its manager; forgotten on leaving
    engine::Armature* _armature = nullptr; // child
    int _currentAnim = -1;
    int _facing = ACTION_LEFT;
    int _gunId = 0;
    int _gunType = 0;
    bool _isShooter = false;
    bool _knockedBack = false;
    bool _canJumpShoot = true;
    bool _dropDrift = false;
    bool _landingEnabled = true;
    int _jumpSpeed = 0;
    int _jumpCount = 0;
    int _fallSpeed = 0;
    float _fireCD = 0;
    int _knockTarget = 0;
    int _knockDone = 0;
    int _knockStep = 0;
    float _walkSpeed = 2.0f;
    engine::Vec2 _targetPoint;
    GunData* _gun = nullptr;               // owned by its manager
    engine::RefPtr<engine::SpriteBatchNode> _bulletBatch;
    bool _reloading = false;
    bool _strikePending = false;           // a melee strike is on its way
    bool _gone = false;                    // died or left the stage
};

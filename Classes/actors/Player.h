#pragma once
// The character the user controls: its body on the stage map. Running and
// facing, the double jump, gravity and landing on the collision layer,
// dropping through platforms, knock-back, falling off the map with its
// respawn or the end of the battle, and the statistics it leaves behind.
// The player has no hit points: hits push it, and a life is lost only by
// falling below the map.
#include "actors/ActorTypes.h"
#include "actors/NPCPropertyFactory.h"
#include "engine/base/Array.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/Layer.h"
#include "engine/actions/Action.h"

#include <functional>
#include <vector>

namespace engine {
class Armature;
class SpriteBatchNode;
class TMXTiledMap;
}
class Character;
class Enemy;
class GunData;
class SceneLayer;
class SkillData;

class Player : public engine::LayerColor, public NPCPropertyFactory {
public:
    static Player* createNpcSprite(SceneLayer* layer, Character* character);
    ~Player() override;
    bool initNpcSprite(SceneLayer* layer, Character* character);
    const char* getKindName() const override { return "Player"; }

    void onEnter() override;
    void onExit() override;

    // ---- commands from the stage layer -------------------------------------
    void npcRun(SceneLayer* layer, int direction);
    void npcStand(SceneLayer* layer);
    void npcJump(SceneLayer* layer);
    void npcJumpDown(SceneLayer* layer);
    // The fire command (sent every frame while the fire button is held).
    void npcFire();
    // The skill command (PlayerSkills.cpp): refused while dead, while a
    // skill runs, and for a targeted kind without a suitable enemy.
    void npcSkill(SceneLayer* layer);
    // The throw: counted and shown; the grenade comes with the explosives.
    void npcCast(SceneLayer* layer);

    // ---- weapons (PlayerWeapons.cpp) ------------------------------------------
    void reLoadBullet();
    // Kind 1 the character's side arm, 2 its main gun; reloads everything.
    void changeGun(int kind);
    // A supply box: a side arm becomes a random main gun (2000 to 2007), a
    // main gun gets its magazine refilled (spare magazines stay).
    void resetBulletNum();
    // The shot itself, without spending a round.
    void showBullet(SceneLayer* layer);
    GunData* getGun() const { return _gun; }
    float getFireCD() const { return _fireCD; }
    bool isReloading() const { return _reloading; }
    int getCastsUsed() const { return _castsUsed; }
    engine::SpriteBatchNode* getBulletBatch() const { return _bulletBatch.get(); }
    // The armature movement a state plays with a carrying style; -1 none.
    // Mode-2 enemies carrying the player's weapon use the same table.
    static int animationIndexFor(int state, int actionFlag);

    // ---- staying on the map ---------------------------------------------------
    // Every horizontal move keeps the whole body within the map's width:
    // xOnMap gives the nearest such x, keepOnMap applies it (for moves made
    // outside this class, such as a skill's dash).
    float xOnMap(float x) const;
    void keepOnMap();

    // ---- hits -------------------------------------------------------------
    // A signed push: negative pushes left.
    void npcHurt(int push);
    // Kinds 1 and 2 push; 3 forces a drop through the floor.
    void playerSkillHurt(int value, int kind);
    void skillDown();

    // ---- timers -----------------------------------------------------------
    void freamUpdate(float dt);
    void staticCDUpdate(float dt);
    void fireCDUpdate(float dt);
    void jumpUpdate(float dt);
    void npcHurtUpdate(float dt);

    // ---- body and weapon --------------------------------------------------
    engine::Size getUserSize() const;
    bool useDangerWeapon() const;
    void updateAnimation(int state);
    void changeWeapon(int weaponId);
    void initNpcData();
    void bulletOffset();
    engine::Armature* getArmature() const { return _armature; }

    // ---- accessors --------------------------------------------------------
    virtual int getJumpState() const { return _jumpState; }
    virtual void setJumpState(int state) { _jumpState = state; }
    virtual bool getIsGravityDown() const { return _isGravityDown; }
    virtual void setIsGravityDown(bool down) { _isGravityDown = down; }
    virtual int getSpriteId() const { return _spriteId; }
    virtual void setSpriteId(int id) { _spriteId = id; }
    virtual bool getUserIsFire() const { return _userIsFire; }
    virtual void setUserIsFire(bool fire) { _userIsFire = fire; }
    virtual int getNpcLife() const { return _npcLife; }
    virtual void setNpcLife(int life) { _npcLife = life; }
    virtual int getMagezineNum() const { return _magezineNum; }
    virtual void setMagezineNum(int number) { _magezineNum = number; }
    virtual int getLaveBulletNum() const { return _laveBulletNum; }
    virtual void setLaveBulletNum(int number) { _laveBulletNum = number; }
    int getUserAction() const { return _userAction; }
    void setUserAction(int action) { _userAction = action; }

    int getLives() const { return _lives; }
    bool isDead() const { return _dead; }
    int getJumpCount() const { return _jumpCount; }
    int getJumpSpeed() const { return _jumpSpeed; }
    int getFallSpeed() const { return _fallSpeed; }
    int getCurrentAnim() const { return _currentAnim; }
    int getGunId() const { return _gunId; }
    int getCastNumber() const { return _castNumber; }
    bool isLandingEnabled() const { return _landingEnabled; }
    bool isJumpingDown() const { return _jumpingDown; }
    bool isIdleShown() const { return _idleShown; }
    int getSkillHitCount() const { return _skillHitCount; }
    void addSkillHitCount() { ++_skillHitCount; }
    // Buff hooks (status effects set these).
    void setInvincible(bool on) { _invincible = on; }
    void setSpeedFactor(float factor) { _speedFactor = factor; }
    void setHurtCoeff(float coeff) { _hurtCoeff = coeff; }
    void setRooted(bool on) { _rooted = on; }
    void setCannotRun(bool on) { _cannotRun = on; }
    float getSpeedFactor() const { return _speedFactor; }
    float getAttackCoeff() const { return _attackCoeff; }
    float getHurtCoeff() const { return _hurtCoeff; }
    bool isInvincible() const { return _invincible; }
    bool isStunned() const { return _stunned; }
    bool isRooted() const { return _rooted; }

    // ---- the skill (PlayerSkills.cpp, PlayerSkillKinds.cpp) ----------------
    // Target searches; both set the target.
    bool canRelease(engine::Array* enemies);
    bool canJingZhun(engine::Array* enemies);
    // True when a skill command now would release the skill (the bot asks).
    bool canReleaseSkill();
    // Announce, start, release by kind, end: the steps of one release.
    void skillBaodou();
    void skillStart();
    void releaseSkill();
    void skillEnd();
    // Kind 1, every frame: the charge and its contact hits.
    void skillManNiu(float dt);
    void checkEnemyHurt();
    // Kind 2: one wave of bombs, the damage, and the clearing.
    void skillHongZhaNew();
    void skillHongZha();
    void disdoryHongzhaEffect();
    // Kind 3: crosshairs on every live enemy; each ends in one shot.
    void skillJvJi();
    void skillJujiHurt();
    // Kind 4: the missile and its removal.
    void skillHudie();
    void hudieDisappear();
    // Kind 5: the blade swing.
    void skillZhiCan();
    // Kind 6: the transformation and the body restored.
    void skillBingDu();
    void resetNpc();
    // Kind 7: the aim and one of its three hits.
    void skillJingZhun();
    void jingzhunHyrt();
    // Kind 8: the three mines.
    void skillXianJing();
    // Kind 9: one volley of five bullets.
    void skillDanMu();
    // Kind 10: the leap, the armature's fades, the landing behind the
    // target and one of the three shots.
    void skillFeiYue();
    void armaFade(bool out);
    void resetPlayerPos();
    void feiyueFire();

    SkillData* getSkill() const { return _skill; }
    int getSkillKind() const;
    int getSkillsReleased() const { return _skillsReleased; }
    bool isSkillRunning() const { return _skillRunning; }
    Enemy* getTarget() const { return _target; }
    int getChargeTravel() const { return _chargeTravel; }
    int getStrikeWave() const { return _strikeWave; }
    bool cannotRun() const { return _cannotRun; }

    // ---- status effects (PlayerBuffs.cpp) ---------------------------------
    // The skill's buff list: kinds 0 to 4 take effect now; every listed buff
    // schedules its own timed removal on this node.
    void addBuff();
    // The same list after the virus transformation: kinds 5 to 9.
    void addDebuff();
    // Puts one kind back to its neutral value; unknown kinds do nothing.
    void removeBuff(int kind);
    // The removals still pending: the kind and the seconds until it resets.
    struct PendingBuff {
        int kind;
        float secondsLeft;
    };
    std::vector<PendingBuff> pendingBuffs() const;

protected:
    Player() = default;

private:
    bool checkCollision(int dy);
    bool probeInsideMap(const engine::Vec2& probe) const;
    // Landing off for 0.5 s: the body falls through platform tiles.
    void dropThroughFloor();
    void checkGravity();
    bool checkBackGround();
    void npcStandFunction();
    void gameResult();
    void settleChallenge();
    void fuhuo();
    void stopAllTimers();
    void leaveStatistics();
    void markActive();
    void takeWeapon(GunData* gun);
    void addShellCase(engine::TMXTiledMap* map);
    void runBuffPass(int firstKind, int lastKind);
    void applyBuffKind(int kind, int effect);
    // Stops the player's actions without leaving the hand gun dead: a
    // reload cut short is taken up again when the skill ends.
    void stopActionsForSkill();
    void resumeInterruptedReload();
    // Runs a kind's script, then the end step that many seconds later.
    void scriptThenEnd(std::function<void()> script, float seconds);
    engine::TMXTiledMap* stageMap() const;

    int _jumpState = JUMP_GROUNDED;
    bool _isGravityDown = false;
    int _spriteId = 0;
    bool _userIsFire = false;
    int _npcLife = 0;
    int _magezineNum = 0;
    int _laveBulletNum = 0;
    int _fallSpeed = 0;
    int _skillHitCount = 0;
    int _userAction = ACTION_RIGHT;
    engine::Color3B _ownColour;
    Enemy* _target = nullptr;
    SceneLayer* _sceneLayer = nullptr;    // the stage layer (an ancestor)
    engine::Armature* _armature = nullptr; // child
    int _currentAnim = -1;
    int _gunId = 0;
    int _gunType = 0;
    bool _needStand = true;
    bool _invincible = false;
    float _speedFactor = 1.0f;
    float _attackCoeff = 1.0f;
    float _hurtCoeff = 1.0f;
    bool _stunned = false;
    bool _rooted = false;
    bool _landingEnabled = true;
    static constexpr int kDropFallFrames = 10;
    int _dropFallFrames = 0;  // frames fallen since the last drop
    int _jumpSpeed = 0;
    int _jumpCount = 0;
    float _fireCD = 0;
    float _idleSeconds = 0;
    int _knockTarget = 0;
    int _knockDone = 0;
    int _knockStep = 0;
    int _chargeTravel = 0;
    int _stepSoundCounter = 0;
    engine::RefPtr<engine::Array> _hitList;
    engine::RefPtr<engine::PointArray> _spreadPoints;
    engine::RefPtr<engine::SpriteBatchNode> _bulletBatch;
    Character* _character = nullptr;  // owned by its manager
    GunData* _gun = nullptr;          // owned by its manager
    GunData* _castGun = nullptr;
    SkillData* _skill = nullptr;
    int _lives = 0;
    int _castNumber = 0;
    int _castsUsed = 0;
    int _skillsReleased = 0;
    int _strikeWave = 0;
    bool _dead = false;
    bool _jumpingDown = false;
    bool _idleShown = true;
    bool _cannotRun = false;
    bool _buffMarked = false;  // kind 9: kept for the record, read by nothing
    bool _reloading = false;
    bool _reloadInterrupted = false;  // a skill stopped the reload
    bool _skillRunning = false;       // from the command to the end step
    engine::RefPtr<engine::Array> _strikeEffects;
    struct BuffTimer {
        int kind;
        engine::RefPtr<engine::ActionInterval> removal;
    };
    std::vector<BuffTimer> _buffTimers;
};

// The player of the running battle; null before it is placed and after the
// stage layer leaves the stage.
extern Player* _user;

// The player's skill: the command, the target searches, and the steps every
// release goes through (announce, start, release by kind, end). What each
// kind does between its release and its end is in PlayerSkillKinds.cpp.
//
// From the release to the end step the battle is frozen (the stage layer's
// pauseGame) and the player cannot run; the end step gives both back.
#include "actors/Player.h"

#include "RHGameLayer/SceneLayer.h"
#include "RHGameLayer/SkillVeil.h"
#include "actors/Enemy.h"
#include "app/SoundManager.h"
#include "data/SkillData.h"
#include "effects/BingDuEffect.h"
#include "effects/GeneralEffect.h"
#include "effects/QiegeEffect.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/TMXTiledMap.h"

#include <cmath>

namespace {

constexpr int kAnnounceSound = 31;
constexpr float kAnnounceSeconds = 0.4f;
constexpr int kFlashTag = 21;  // tag and z-order of the announce flash on the map
constexpr int kSkillPose = 4;
constexpr int kStand = 0;
constexpr int kStunKind = 4;
constexpr int kSniperPicture = 2006;
constexpr int kBarragePicture = 2008;
// Added to an enemy's tag to get the tag of its crosshair on the map, so enemy 12 has crosshair
// 1012 and skillEnd can find it from the enemy list alone.
constexpr int kCrosshairTagOffset = 1000;
// How close an enemy must be for the blade rush and the leap, and (squared)
// for the precision skill.
constexpr float kReleaseReach = 150;
// The square root is about 374; comparing squares spares canJingZhun a root per enemy. For dx 300
// and dy 200 the sum is 130000 and the enemy is in reach; with dy 230 it is 142900 and is not.
constexpr float kPrecisionReachSquared = 140000;

void playEffect(int id)
{
    SoundManager::sharedSoundManager()->playMyEffect(id);
}

// The sound a kind plays as it is released; -1 none.
int releaseSound(int kind)
{
    switch (kind) {
    case 1: return 38;
    case 2: return 34;
    case 4: return 36;
    case 5: return 39;
    case 6: return 32;
    case 7: return 33;
    case 8: return 37;
    case 10: return 35;
    default: return -1;
    }
}

bool isKnownKind(int kind) { return kind >= 1 && kind <= 10; }

engine::CallFunc* step(std::function<void()> callback) { return engine::CallFunc::create(std::move(callback)); }
engine::DelayTime* wait(float seconds) { return engine::DelayTime::create(seconds); }

} // namespace

// Zero stands for no skill. It lies outside the 1 to 10 that isKnownKind accepts, so a test of the
// kind also covers a missing skill.
int Player::getSkillKind() const
{
    return _skill ? _skill->getskillType() : 0;
}

engine::TMXTiledMap* Player::stageMap() const
{
    return _sceneLayer ? _sceneLayer->getTiledMap() : nullptr;
}

// ---- target searches ----------------------------------------------------------

bool Player::canRelease(engine::Array* enemies)
{
    if (!enemies || !_sceneLayer) return false;
    const float height = _armature ? _armature->getContentSize().height : getContentSize().height;
    const float x = getPositionX();
    // The probe is half a body height below the position, for the player and the enemy alike, so
    // bodies of different height are compared by row on the same footing.
    const float myRow = _sceneLayer->tileCoordinateFromPos(engine::Vec2(x, getPositionY() - height * 0.5f)).y;
    for (engine::Ref* object : *enemies) {
        auto* enemy = static_cast<Enemy*>(object);
        // Dead enemies stay listed below the map; they must not decide.
        if (!enemy->getEnemyIsLive()) continue;
        const engine::Vec2 probe(enemy->getPositionX(), enemy->getPositionY() - enemy->getEnemySize().height * 0.5f);
        const float row = _sceneLayer->tileCoordinateFromPos(probe).y;
        // Neighbouring rows count as the same level: from row 7, enemies in rows 6, 7 and 8 pass.
        if (std::fabs(row - myRow) > 1) continue;
        // The first live enemy on the level decides, in list order, and the search ends with it.
        // It is kept as _target even when the answer is no; for kinds 5 and 10 skillEnd later
        // strikes this enemy.
        _target = enemy;
        // Distance in the facing direction, negative for an enemy behind. Facing right at x 400,
        // an enemy at 520 gives 120 and passes; one at 380 gives -20 and one at 550 gives 150, and
        // both are refused. A player facing neither way gets -1 and is refused too.
        const float ahead = _userAction == ACTION_LEFT ? x - enemy->getPositionX()
                            : _userAction == ACTION_RIGHT ? enemy->getPositionX() - x
                                                          : -1;
        return ahead >= 0 && ahead < kReleaseReach;
    }
    return false;
}

bool Player::canJingZhun(engine::Array* enemies)
{
    if (!enemies) return false;
    for (engine::Ref* object : *enemies) {
        auto* enemy = static_cast<Enemy*>(object);
        if (!enemy->getEnemyIsLive()) continue;
        const float dx = enemy->getPositionX() - getPositionX();
        const float dy = enemy->getPositionY() - getPositionY();
        if (dx * dx + dy * dy < kPrecisionReachSquared) {
            _target = enemy;
            return true;
        }
    }
    return false;
}

// Applies the tests of npcSkill without starting anything, though for kinds 5, 7 and 10 the search
// still writes _target. The other known kinds need no enemy.
bool Player::canReleaseSkill()
{
    if (!_skill || _skillRunning || _dead || !isKnownKind(getSkillKind())) return false;
    engine::Array* enemies = _sceneLayer ? _sceneLayer->getEnemies() : nullptr;
    switch (getSkillKind()) {
    case 5:
    case 10: return canRelease(enemies);
    case 7: return canJingZhun(enemies);
    default: return true;
    }
}

// ---- the release ------------------------------------------------------------------

void Player::npcSkill(SceneLayer*)
{
    if (!_skill || _skillRunning) return;
    const int kind = getSkillKind();
    if (!isKnownKind(kind)) {
        engine::logError("Player: skill %d has kind %d, which no skill script plays", _skill->getSkillId(), kind);
        return;
    }
    engine::Array* enemies = _sceneLayer ? _sceneLayer->getEnemies() : nullptr;
    // The search runs at the command itself even if canReleaseSkill was asked just before, because
    // it also picks the _target that the later steps use.
    if ((kind == 5 || kind == 10) && !canRelease(enemies)) return;
    if (kind == 7 && !canJingZhun(enemies)) return;
    if (_dead) return;
    _skillsReleased += 1;
    // Set before the announce so that a second command during those 0.4 seconds is refused;
    // skillEnd clears it.
    _skillRunning = true;
    // An air strike still falling from the last release is called off.
    if (_strikeEffects) disdoryHongzhaEffect();
    // This has to come before runAction, as stopAllActions would otherwise take the new sequence
    // with it.
    stopActionsForSkill();
    runAction(engine::Sequence::create(step([this] { skillBaodou(); }), wait(kAnnounceSeconds),
                                       step([this] { skillStart(); })));
}

void Player::stopActionsForSkill()
{
    // A player who fell off the map during the announce keeps its respawn.
    if (_dead) return;
    // The reload is one of the actions about to stop; without this its flag
    // would stay set and the hand gun would never fire again.
    if (_reloading) {
        _reloading = false;
        _reloadInterrupted = true;
    }
    stopAllActions();
}

void Player::resumeInterruptedReload()
{
    if (!_reloadInterrupted) return;
    // Cleared first, so one interruption leads to one reload. A timed reload starts again from its
    // beginning, not from where it was cut off.
    _reloadInterrupted = false;
    reLoadBullet();
}

void Player::skillBaodou()
{
    playEffect(kAnnounceSound);
    if (engine::TMXTiledMap* map = stageMap()) {
        map->removeChildByTag(skillveil::kTag);
        map->addChild(skillveil::create(_sceneLayer->tiledMapSize()), skillveil::kTag, skillveil::kTag);
        GeneralEffect* flash = GeneralEffect::create();
        const float height = _armature ? _armature->getContentSize().height : 0;
        flash->setPosition(engine::Vec2(getPositionX() - 180, getPositionY() + height - 230));
        map->addChild(flash, kFlashTag, kFlashTag);
    }
    if (_sceneLayer) _sceneLayer->resetskillProgress();
}

// Last step of the announce sequence. The run lock set here holds until skillEnd, so every kind
// has to reach that step.
void Player::skillStart()
{
    _idleShown = false;
    _cannotRun = true;
    _idleSeconds = 0;
    if (engine::TMXTiledMap* map = stageMap()) map->removeChildByTag(skillveil::kTag);
    updateAnimation(kSkillPose);
    releaseSkill();
}

void Player::releaseSkill()
{
    if (_sceneLayer) _sceneLayer->pauseGame();
    addBuff();
    const int kind = getSkillKind();
    if (releaseSound(kind) >= 0) playEffect(releaseSound(kind));
    switch (kind) {
    case 1: {
        if (engine::Armature* rush = engine::Armature::create("manniu")) {
            rush->setPosition(_armature ? _armature->getPosition() : engine::Vec2());
            addChild(rush, 5);
            rush->getAnimation()->setMovementEventCallFunc(
                [](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
                    // Taken away once the movement has played; it may be
                    // inside its own update, so it lives until the frame ends.
                    if (type == engine::MovementEventType::Start) return;
                    armature->getAnimation()->setMovementEventCallFunc(nullptr);
                    armature->retain();
                    armature->autorelease();
                    armature->removeFromParent();
                });
            rush->getAnimation()->playByIndex(0);
        }
        _chargeTravel = 0;
        // The rush runs frame by frame with no fixed length, so no end step is queued for it here.
        schedule(&Player::skillManNiu);
        break;
    }
    case 2:
        _strikeEffects = engine::Array::create();
        stopActionsForSkill();
        // The battle resumes after 1.0 second while the strike goes on: skillHongZhaNew runs at
        // 1.0, 1.5 and 2.0 seconds, skillHongZha once at 1.5, and the clean-up comes at 2.5. The
        // player can therefore start another skill before the strike is over.
        runAction(engine::Sequence::create(
            wait(1.0f), step([this] { skillEnd(); }), step([this] { skillHongZhaNew(); }), wait(0.5f),
            step([this] { skillHongZhaNew(); }), step([this] { skillHongZha(); }), wait(0.5f),
            step([this] { skillHongZhaNew(); }), wait(0.5f), step([this] { disdoryHongzhaEffect(); })));
        break;
    case 3:
        changeWeapon(kSniperPicture);
        skillJvJi();
        runAction(engine::Sequence::create(wait(2.0f), step([this] { skillEnd(); })));
        break;
    case 4:
        runAction(engine::Sequence::create(wait(0.5f), step([this] { skillHudie(); })));
        break;
    case 5: scriptThenEnd([this] { skillZhiCan(); }, 0.4f); break;
    case 6: scriptThenEnd([this] { skillBingDu(); }, 0.8f); break;
    case 7: scriptThenEnd([this] { skillJingZhun(); }, 2.6f); break;
    case 8: scriptThenEnd([this] { skillXianJing(); }, 1.0f); break;
    case 9:
        changeWeapon(kBarragePicture);
        runAction(engine::Sequence::create(step([this] { skillDanMu(); }), wait(0.7f), step([this] { skillDanMu(); }),
                                           wait(0.7f), step([this] { skillDanMu(); }), step([this] { skillEnd(); })));
        break;
    case 10: scriptThenEnd([this] { skillFeiYue(); }, 0.4f); break;
    default:
        skillEnd();
        break;
    }
}

// For kinds whose length is fixed. The wait belongs to the player's actions, so calling
// stopAllActions during it would drop skillEnd and leave the run lock, _skillRunning and the pause
// in place.
void Player::scriptThenEnd(std::function<void()> script, float seconds)
{
    runAction(engine::Sequence::create(step(std::move(script)), wait(seconds), step([this] { skillEnd(); })));
}

// A missing skill is tolerated: kind 0 then falls to the default case, and the flags, the pause
// and the weapon are still restored.
void Player::skillEnd()
{
    _cannotRun = false;
    _skillRunning = false;
    const int damage = _skill ? _skill->getDamage() : 0;
    const int hurtKind = _skill ? _skill->getDamageType() : 0;
    switch (getSkillKind()) {
    case 1:
        _needStand = true;
        if (_hitList) _hitList->removeAllObjects();
        break;
    case 3:
        changeWeapon(_gunId);
        // Every crosshair still on the map goes, also those of enemies the
        // shots have already killed.
        if (engine::TMXTiledMap* map = stageMap()) {
            for (engine::Ref* object : *_sceneLayer->getEnemies())
                map->removeChildByTag(static_cast<Enemy*>(object)->getEnemyTag() + kCrosshairTagOffset);
        }
        break;
    case 5:
        // The target was picked about 0.8 seconds ago, before the announce, and may have left the
        // map since; the cut is only shown on one that is still attached.
        if (_target && _target->getParent()) {
            QiegeEffect* cut = QiegeEffect::create();
            cut->setPosition(engine::Vec2(_target->getContentSize().width * 0.5f - cut->getContentSize().width * 0.5f, 0));
            _target->addChild(cut);
        }
        if (_sceneLayer && _target) _sceneLayer->enemySkillHurt(damage, hurtKind, _target->getEnemyTag());
        break;
    case 6: {
        if (_armature) {
            if (engine::Bone* gun = _armature->getBone("qiang")) gun->changeDisplayByIndex(0);
        }
        BingDuEffect* aura = BingDuEffect::create();
        const float ax = _armature ? _armature->getPositionX() : 0;
        aura->setPosition(engine::Vec2(-ax - 50, 0));
        addChild(aura);
        // The effects of this kind outlast it: the player is free again now, and resetNpc and
        // addDebuff follow 3.5 seconds later.
        runAction(engine::Sequence::create(wait(3.5f), step([this] {
                                               resetNpc();
                                               addDebuff();
                                           })));
        break;
    }
    case 7:
        // The hits are queued, not dealt here, so they land at about 0, 0.3 and 0.6 seconds into
        // the resumed battle.
        runAction(engine::Sequence::create(step([this] { jingzhunHyrt(); }), wait(0.3f), step([this] { jingzhunHyrt(); }),
                                           wait(0.3f), step([this] { jingzhunHyrt(); })));
        break;
    case 9:
        changeWeapon(_gunId);
        updateAnimation(kStand);
        break;
    case 10:
        if (_sceneLayer && _target) {
            _sceneLayer->enemySkillHurt(damage, hurtKind, _target->getEnemyTag());
            _sceneLayer->enemySkillHurt(damage, kStunKind, _target->getEnemyTag());
        }
        break;
    default:
        break;
    }
    // The pause ends after the switch, so the hits of kinds 5 and 10 are reported while the battle
    // is still frozen.
    if (_sceneLayer) _sceneLayer->resetGame();
    changeWeapon(_gunId);
    updateAnimation(kStand);
    // Comes last so that the reload pose follows the stand pose instead of being overwritten by
    // it.
    resumeInterruptedReload();
}

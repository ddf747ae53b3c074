/*
 * Drives one enemy through its frame: gravity first, then the facing, then a decision, then the
 * action for the chosen state. Decisions come from simpleEnemy_AI() when the player stands in the
 * same tile column, and otherwise go through the stage layer's path search. Leaps, knock-back and
 * cool-downs run in callbacks of their own, and shared flags such as _jumpState, _fallSpeed and
 * _knockedBack keep the frame step from deciding meanwhile. Deaths shown here end in goDie(), and
 * leaving the stage drops the data records the other methods test for.
 */
#include "actors/Enemy.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorBody.h"
#include "actors/DizzyBuff.h"
#include "actors/MaimBuff.h"
#include "actors/Player.h"
#include "app/SoundManager.h"
#include "data/AchieveData.h"
#include "data/AchieveDataManager.h"
#include "data/EnemyData.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "data/SkillDataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr int kFallSoundEffect = 25;
constexpr int kFallAchievement = 1008;

int gameMode()
{
    return GameData::sharedGameData()->getSelectGameModel();
}

bool isPlatformGid(SceneLayer* layer, int gid)
{
    // A gid of zero or less names no tile, so the collision layer is not asked about it.
    if (gid <= 0)
        return false;
    const std::string value = layer->collisionValueOfGid(gid);
    return value == "1" || value == "2";
}

} // namespace

// Returns null when the record or the armature is missing. The result is autoreleased, so the
// caller has to add it to a parent, or retain it, to keep it past the frame.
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

Enemy::~Enemy() = default;

bool Enemy::initNpcSprite(SceneLayer* layer, EnemyData* data)
{
    if (!initWithColor(engine::Color4B(100, 0, 0, 0), 0, 0))
        return false;
    if (!data) {
        engine::logError("Enemy: no enemy record to build the enemy from");
        return false;
    }
    _sceneLayer = layer;
    _data = data;
    if (data->getSkillId() != 0)
        _skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(data->getSkillId());
    GameData* gameData = GameData::sharedGameData();
    // The selected gun wins; an id of 0 means none is selected, and the hand gun is taken instead.
    const int gunId = gameData->getGunId() != 0 ? gameData->getGunId() : gameData->getHandGunId();
    _gun = GunDataManager::sharedGunDataManager()->getGunDataWithID(gunId);
    _hitPoints = data->getLife();
    _spriteId = data->getEnemyId();
    // Drawn once per enemy, so two of a kind keep apart: 2.1 to 2.9 a frame.
    _walkSpeed = 2.0f + 0.1f * static_cast<float>(GameTool::sharedGameTool()->randomBetweenInt(10, 1));

    _armature = actorbody::createActorArmature(data->getEnemyEnName());
    if (!_armature)
        return false;
    // Animations of ids below 70 are drawn facing right, the others left.
    _armature->setScaleX(data->getEnemyId() < 70 ? -1.0f : 1.0f);
    // Read before a hit can tint the armature, since npcHurt() hands this colour to flashHit() as
    // the enemy's own.
    _ownColour = _armature->getColor();
    actorbody::mountArmature(this, _armature);
    updateAnimation(0);
    initNpcData();
    return true;
}

void Enemy::initNpcData()
{
    if (!_data)
        return;
    // The skill begins on its full cool-down, which checkCd() lowers by one each second.
    if (_skill)
        _skillCD = _skill->getCoolDown();
    const int id = _data->getEnemyId();
    _isShooter = id == 50 || id == 51 || id == 52;
    _attackCooldown = _data->getAttackInterval();
    setAttackDis(_data->getAttackDistance());
    _fireCD = 0;
    _enemyState = ENEMY_STAND;
    if (gameMode() == 2 && _gun)
        loadGun(_gun);
}

// The gun must not be null: its record is read at once for the batch picture, the weapon picture
// and the ammunition.
void Enemy::loadGun(GunData* gun)
{
    _gun = gun;
    _bulletBatch = engine::SpriteBatchNode::createWithFile(
        GameTool::sharedGameTool()->getBulletUrlWithGunType(gun->getGunId(), gun->getGunType()), 29);
    _gunId = gun->getGunId();
    _gunType = gun->getGunType();
    enemyChangeWeapon(_gunId);
    _magezineNum = gun->getDurable();
    _laveBulletNum = gun->getAmmunition();
}

void Enemy::onEnter()
{
    engine::LayerColor::onEnter();
    // The interval equals the 0.1 that enemyFireCDUpdate() takes off, so _fireCD counts in
    // seconds.
    schedule(&Enemy::enemyFireCDUpdate, 0.1f);
    schedule(&Enemy::checkCd, 1.0f);
    schedule(&Enemy::checkSkill);
}

void Enemy::onExit()
{
    forgetTheStage();
    engine::LayerColor::onExit();
}

// Ends everything that could still call into the enemy and drops its records. With _data null,
// npcHurt() gets no further than the flash and simpleEnemy_AI() decides nothing.
void Enemy::forgetTheStage()
{
    abandonSkill();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    stopAllActions();
    _data = nullptr;
    _skill = nullptr;
}

// ---- the frame ----------------------------------------------------------------

void Enemy::freamUpdate(float)
{
    // Gravity may drop the enemy out of the map and remove it, so _gone is tested before anything
    // else is done this frame.
    checkGravity();
    if (_gone)
        return;
    setEnemyDirection();
    EnemyDoing();
}

// Scale 1 faces left and -1 mirrors to the right; initNpcSprite() has already turned the armature
// so that this holds for both kinds of drawing. With another facing the last scale stays.
void Enemy::setEnemyDirection()
{
    if (_facing == ACTION_RIGHT)
        setScaleX(-1);
    else if (_facing == ACTION_LEFT)
        setScaleX(1);
}

// Tells whether ground lies under the feet after a vertical step of dy. It is more than a
// question: a grounded enemy that is not falling is also set onto the top of the tile found.
bool Enemy::checkCollision(int dy)
{
    if (!_sceneLayer)
        return false;
    const float a = getEnemySize().width;
    const float x = getPositionX();
    const float y = getPositionY() + static_cast<float>(dy);
    // With x 200 and a width of 100 the probes are at 250, 280 and 270; one hit is enough.
    const float probes[] = {x + a * 0.5f, x + a - 20, x + a * 0.5f + 20};
    // Tile conversion truncates toward zero, so a probe up to a tile left of
    // the map would read column 0: an enemy pushed over the left edge would
    // stand on air beyond the player's reach, and the stage could never be
    // won. Off the map there is no ground.
    const float mapWidth = _sceneLayer->tiledMapSize().width;
    bool ground = false;
    for (float probeX : probes) {
        if (probeX < 0 || probeX >= mapWidth)
            continue;
        const engine::Vec2 probe(probeX, y);
        if (!isPlatformGid(_sceneLayer, _sceneLayer->tileIDFromPosition(probe)))
            continue;
        ground = true;
        const float top = _sceneLayer->mapCoordinateFromtile(_sceneLayer->tileCoordinateFromPos(probe)).y;
        // Not done in the middle of a fall or leap, where it would pull the body to a tile it has
        // yet to reach. On the landing frame _isGravityDown is still set, so the snap comes with
        // the next frame's test.
        if (_jumpState == JUMP_GROUNDED && !_isGravityDown && getPositionY() != top)
            setPositionY(top);
    }
    return ground;
}

void Enemy::checkGravity()
{
    // During a leap jumpUpdate() moves the body; adding gravity here would move it twice.
    if (_jumpState != JUMP_GROUNDED)
        return;
    // After npcJumpDown() landing is off, so the enemy sinks through the platform it stands on.
    // The speed runs from 0 to -9 over ten frames, 45 points in all, and only then does landing
    // count again.
    if (checkCollision(_fallSpeed) && _landingEnabled) {
        _fallSpeed = 0;
        _dropDrift = false;
        _isGravityDown = false;
        return;
    }
    // A positive enemy speed drifts left because it is subtracted: 2 moves two points left, -2 two
    // points right.
    if (_dropDrift)
        setPositionX(getPositionX() - static_cast<float>(getEnemySpeed()));
    if (getPositionY() < -getContentSize().height) {
        fellOff(true);
        return;
    }
    _isGravityDown = true;
    setPositionY(getPositionY() + static_cast<float>(_fallSpeed));
    // The fall speed is held at 10 points a frame.
    if (_fallSpeed < -9) {
        _fallSpeed = -10;
    } else {
        const int before = _fallSpeed;
        _fallSpeed -= 1;
        if (before == -9)
            _landingEnabled = true;
    }
}

void Enemy::EnemyDoing()
{
    if (!_sceneLayer)
        return;
    // Gravity has already run this frame, so a stunned enemy in the air still comes down.
    if (_aiStopped || _inSkill) {
        _sceneLayer->resetPath();
        return;
    }
    // A player skill holds every enemy where it stands, also one in the
    // player's own column (which would otherwise decide without a path).
    if (_sceneLayer->isSkillFrozen()) {
        _enemyState = ENEMY_STAND;
        updateAnimation(0);
        return;
    }
    // New decisions need firm ground and no knock-back. Otherwise the state chosen earlier goes on
    // into the switch below, so a running enemy keeps running while it falls.
    if (_jumpState == JUMP_GROUNDED && _fallSpeed == 0 && !_knockedBack) {
        const engine::Vec2 player = _sceneLayer->getUserPosition();
        // Both points are lowered by 20 so that they fall in the tile under the feet rather than
        // the one the body stands in.
        const engine::Vec2 p = _sceneLayer->tileCoordinateFromPos(engine::Vec2(player.x, player.y - 20));
        const engine::Vec2 e = _sceneLayer->tileCoordinateFromPos(engine::Vec2(getPositionX(), getPositionY() - 20));
        if (p.x == e.x)
            simpleEnemy_AI(p);
        else
            _sceneLayer->getMapPath(*this);
    }
    switch (_enemyState) {
    case ENEMY_RUN_LEFT:
        npcRun(ACTION_LEFT);
        break;
    case ENEMY_RUN_RIGHT:
        npcRun(ACTION_RIGHT);
        break;
    case ENEMY_JUMP:
    case ENEMY_LEAP:
        npcJump();
        // A leap or drop is an order given once: left in place, it would be repeated on the
        // following frames while no new decision is made.
        _enemyState = ENEMY_STAND;
        break;
    case ENEMY_DROP:
        npcJumpDown();
        _enemyState = ENEMY_STAND;
        break;
    case ENEMY_DROP_DRIFT:
        // Stays set through the fall; checkGravity() clears it on landing.
        _dropDrift = true;
        npcJumpDown();
        _enemyState = ENEMY_STAND;
        break;
    case ENEMY_ATTACK:
        npcFire();
        break;
    case ENEMY_STAND:
        updateAnimation(0);
        break;
    default:
        break;
    }
}

// ---- decisions ------------------------------------------------------------------

void Enemy::walkToward(float targetX)
{
    // An equal x counts as the target being to the right.
    _enemyState = getPositionX() > targetX ? ENEMY_RUN_LEFT : ENEMY_RUN_RIGHT;
}

// Chooses the next state for a target tile. On the player's level the order is dodge, leap over
// fire, then attack, approach or back away by distance; on another level the enemy tries a jump
// shot, then closes the height difference. Without a player or a record the old state stays.
void Enemy::simpleEnemy_AI(const engine::Vec2& tile)
{
    Player* player = _sceneLayer ? _sceneLayer->getUserPlayer() : nullptr;
    if (!player || !_data)
        return;
    const engine::Vec2 T = _sceneLayer->mapCoordinateFromtile(tile);
    _targetPoint = T;
    const engine::Vec2 E = getPosition();
    const engine::Vec2 P = player->getPosition();
    const int level = _data->getEnemyAILv();
    const float reach = static_cast<float>(getAttackDis());
    const float width = player->getContentSize().width;

    if (std::fabs(E.y - P.y) < 5) {
        // checkCd() raises the counter by one a second up to 4 and a dodge sets it back to 0, so
        // dodges are about four seconds apart. When there is no platform above or below, the
        // counter stays at 4 and the ordinary choice follows.
        if (level > 3 && std::fabs(P.x - E.x) > reach && _dodgeCounter == 4 && player->useDangerWeapon()) {
            if (checkEnemyCanjumpUp()) {
                _enemyState = ENEMY_LEAP;
                setEnemyDirection();
                _dodgeCounter = 0;
                return;
            }
            if (checkEnemyCanJumpDown()) {
                _enemyState = ENEMY_DROP_DRIFT;
                setEnemyDirection();
                _dodgeCounter = 0;
                return;
            }
        }
        if (level > 2 && _jumpState == JUMP_GROUNDED && player->getUserIsFire()) {
            _enemyState = ENEMY_LEAP;
        } else {
            const float d = std::fabs(P.x - E.x);
            // With a player 60 wide and a reach of 100, a distance of 80 attacks, 150 walks closer
            // and 40 backs away.
            if (d > width) {
                if (d <= reach)
                    _enemyState = ENEMY_ATTACK;
                else
                    walkToward(T.x);
            } else if (P.x < E.x) {
                // Too close, the enemy steps away from the player, but only onto ground; at an
                // edge it attacks instead.
                _enemyState = checkCanRun(2) ? ENEMY_RUN_RIGHT : ENEMY_ATTACK;
            } else {
                _enemyState = checkCanRun(-2) ? ENEMY_RUN_LEFT : ENEMY_ATTACK;
            }
        }
    } else {
        const float mapWidth = _sceneLayer->tiledMapSize().width;
        if (T.y > mapWidth || T.y < -mapWidth)
            return;
        if (level > 0) {
            const float rise = P.y - E.y;
            // A player 50 points higher and within reach qualifies; one 24 or less, or 96 or more,
            // above does not.
            if (rise > 24 && rise < 96 && std::fabs(P.x - E.x) <= reach && _canJumpShoot) {
                _facing = E.x > T.x ? ACTION_LEFT : ACTION_RIGHT;
                setEnemySpeed(0);
                // The leap is ordered first and the attack 0.1 s later. Once the enemy is in the
                // air EnemyDoing() makes no new decision, so the attack state is not overwritten
                // there.
                runAction(engine::Sequence::create(
                    engine::CallFuncN::create([](engine::Node* node) { static_cast<Enemy*>(node)->_enemyState = ENEMY_LEAP; }),
                    engine::DelayTime::create(0.1f),
                    engine::CallFuncN::create([](engine::Node* node) { static_cast<Enemy*>(node)->_enemyState = ENEMY_ATTACK; })));
            }
        }
        if (std::fabs(E.y - T.y) < 24) {
            walkToward(T.x);
        } else {
            if (E.x > T.x) {
                _facing = ACTION_LEFT;
                // The sign follows the drift rule: jumpUpdate() and checkGravity() subtract this
                // speed, so 2 carries the enemy left.
                setEnemySpeed(2);
            } else {
                _facing = ACTION_RIGHT;
                setEnemySpeed(-2);
            }
            _enemyState = E.y < T.y ? ENEMY_LEAP : ENEMY_DROP_DRIFT;
        }
    }
    setEnemyDirection();
}

bool Enemy::checkEnemyCanjumpUp() const
{
    if (!_sceneLayer)
        return false;
    // Tile rows count downward, so a smaller row is higher: with the feet on row 10 this tests row
    // 7, and checkEnemyCanJumpDown() tests row 15.
    const engine::Vec2 tile = _sceneLayer->tileCoordinateFromPos(engine::Vec2(getPositionX(), getPositionY() - 20));
    return _sceneLayer->checkIsTerrace(engine::Vec2(tile.x, tile.y - 3));
}

bool Enemy::checkEnemyCanJumpDown() const
{
    if (!_sceneLayer)
        return false;
    const engine::Vec2 tile = _sceneLayer->tileCoordinateFromPos(engine::Vec2(getPositionX(), getPositionY() - 20));
    return _sceneLayer->checkIsTerrace(engine::Vec2(tile.x, tile.y + 5));
}

// Tells whether there is ground one step of dx ahead, and like checkCollision() sets a grounded
// enemy onto the top of that tile.
bool Enemy::checkCanRun(int dx)
{
    if (!_sceneLayer)
        return false;
    // Going right the probe starts at the body's middle, going left at its position. With x 200
    // and width 80, a dx of 2 tests 242 and a dx of -2 tests 198.
    const float ahead = dx > 0 ? getEnemySize().width * 0.5f : 0;
    const engine::Vec2 probe(getPositionX() + ahead + static_cast<float>(dx), getPositionY() - 20);
    const engine::Vec2 tile = _sceneLayer->tileCoordinateFromPos(probe);
    if (!_sceneLayer->checkIsTerrace(tile))
        return false;
    const float top = _sceneLayer->mapCoordinateFromtile(tile).y;
    if (getPositionY() != top && _jumpState == JUMP_GROUNDED && !_isGravityDown)
        setPositionY(top);
    return true;
}

// ---- moving -----------------------------------------------------------------------

void Enemy::npcRun(int direction)
{
    // While knocked back, npcHurtUpdate() alone should shift the body; walking would work against
    // the push.
    if (_knockedBack)
        return;
    updateAnimation(2);
    _facing = direction;
    // Walking uses this enemy's own _walkSpeed; the signed enemy speed serves the drift of leaps
    // and drops.
    if (direction == ACTION_LEFT)
        setPositionX(getPositionX() - _walkSpeed);
    else if (direction == ACTION_RIGHT)
        setPositionX(getPositionX() + _walkSpeed);
}

void Enemy::npcJump()
{
    updateAnimation(1);
    // The count returns to 0 only on landing, so a second order in the air lifts the enemy again
    // but a third does not. One undisturbed lift rises 15 + 14 + ... + 1 = 120 points.
    if (_jumpCount <= 1) {
        _jumpState = JUMP_RISING;
        _jumpSpeed = 15;
        _jumpCount += 1;
    }
    // Scheduling a running step keeps it running: removing it first would
    // push its next run a frame on, and a command repeated every frame would
    // hold the enemy in the air.
    schedule(&Enemy::jumpUpdate);
}

void Enemy::jumpUpdate(float)
{
    // Landing is tested only on the way down, so a rising enemy passes up through platforms. The
    // state turns to falling after the first step with a negative speed, and the test starts on
    // the next run.
    if (_jumpState == JUMP_FALLING && checkCollision(_jumpSpeed)) {
        updateAnimation(0);
        _jumpSpeed = 0;
        _jumpCount = 0;
        _jumpState = JUMP_GROUNDED;
        unschedule(&Enemy::jumpUpdate);
        return;
    }
    setPositionX(leapDriftX(getPositionX(), getPositionX() - static_cast<float>(getEnemySpeed())));
    // fellOff() removes the enemy, so nothing may be moved after it.
    if (getPositionY() < -getContentSize().height * 0.5f) {
        fellOff(false);
        return;
    }
    setPositionY(getPositionY() + static_cast<float>(_jumpSpeed));
    if (_jumpSpeed < 0)
        _jumpState = JUMP_FALLING;
    _jumpSpeed -= 1;
}

float Enemy::leapDriftX(float from, float to) const
{
    if (!_sceneLayer || !_sceneLayer->getTiledMap())
        return to;
    // A leap never carries the body past a side of the map: an enemy that
    // leaps whenever the player fires would otherwise drift out beyond the
    // player's reach, over air, and keep leaping there. One already pushed
    // past a side by hits may drift back in but no farther out, so it can
    // still fall and die there.
    const float left = 0;
    const float right = _sceneLayer->tiledMapSize().width - getEnemySize().width;
    // A body at -30 asked to go to -32 stays at -30, while one at 1 asked to go to -1 stops at 0.
    if (to < from && to < left)
        return std::max(to, std::min(from, left));
    // On a map 1000 wide with a body of 100 the limit is 900: from 899 to 901 gives 900, and from
    // 950 to 952 stays at 950.
    if (to > from && to > right)
        return std::min(to, std::max(from, right));
    return to;
}

void Enemy::npcJumpDown()
{
    if (_jumpState != JUMP_GROUNDED)
        return;
    updateAnimation(1);
    // Only lets go of the platform; the fall itself is made by checkGravity() on the following
    // frames.
    _landingEnabled = false;
}

// ---- hits -------------------------------------------------------------------------

void Enemy::npcHurt(int value)
{
    // Comes before the tests, so a hit that they turn away still flashes.
    actorbody::flashHit(_armature, _ownColour);
    if (!_data || _gone)
        return;
    GameData* gameData = GameData::sharedGameData();
    const int mode = gameData->getSelectGameModel();
    if (mode == 3) {
        const int challenge = gameData->getChallengeId();
        if (challenge == 0) {
            // A target already going down takes no second death.
            if (!_enemyIsLive)
                return;
            // Defense softens the blow: 100 points, a defense of 10 and a hit of 30 leave 80.
            _hitPoints = _hitPoints + _data->getDefense() - value;
            if (_hitPoints > 0)
                return;
            // Cleared before the half second of falling over, so player bullets pass the enemy by
            // and a further hit cannot start a second death.
            _enemyIsLive = false;
            if (_sceneLayer)
                _sceneLayer->setShowEnemyIndex(_sceneLayer->getShowEnemyIndex() - 1);
            const bool playerOnLeft = _sceneLayer && _sceneLayer->getUserPosition().x < getPositionX();
            updateAnimation(playerOnLeft ? 1 : 3);
            runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFuncN::create([](engine::Node* node) {
                static_cast<Enemy*>(node)->goDie();
            })));
            return;
        }
        // From here on the hit only knocks the enemy back; _hitPoints is not touched on this path.
        if (challenge != 1 && challenge != 2)
            return;
    } else if (mode != 1 && mode != 2) {
        return;
    }
    const Player* player = _sceneLayer ? _sceneLayer->getUserPlayer() : nullptr;
    const int playerFacing = player ? player->getUserAction() : ACTION_STAND;
    const int defense = _data->getDefense();
    _knockDone = 0;
    // The push goes the way the player faces, not away from where the player stands. Any other
    // facing gives no push, and the next npcHurtUpdate() just ends the knock-back.
    if (playerFacing == ACTION_RIGHT)
        _knockTarget = value - defense;
    else if (playerFacing == ACTION_LEFT)
        _knockTarget = defense - value;
    else
        _knockTarget = 0;
    // A value of 500 starts with steps of 50; values up to 200 start with 20.
    _knockStep = std::abs(value) > 200 ? std::abs(value) / 10 : 20;
    if (_sceneLayer)
        _sceneLayer->resetPath();
    _knockedBack = true;
    schedule(&Enemy::npcHurtUpdate);
}

void Enemy::npcHurtUpdate(float)
{
    _enemyState = ENEMY_HURT;
    // Steps shrink by one and the last may overshoot: a target of 50 moves 20, 19 and 18, so 57
    // points, and the fourth run ends the knock-back.
    if (std::abs(_knockTarget) > std::abs(_knockDone)) {
        _knockDone += _knockStep;
        const float step = static_cast<float>(_knockStep);
        setPositionX(_knockTarget < 1 ? getPositionX() - step : getPositionX() + step);
        if (_knockStep > 1)
            _knockStep -= 1;
    } else {
        _knockTarget = 0;
        _knockStep = 0;
        _knockedBack = false;
        // Needed in the same branch that clears _knockedBack: a further run would set the state
        // back to ENEMY_HURT and undo the next decision.
        unschedule(&Enemy::npcHurtUpdate);
    }
}

void Enemy::blowFly(int dx)
{
    engine::BezierConfig arc;
    // All three points are relative to the start, so the height of 0 brings the enemy back down to
    // where the arc began.
    arc.endPosition = engine::Vec2(static_cast<float>(dx), 0);
    arc.controlPoint1 = engine::Vec2(static_cast<float>(dx), 100);
    arc.controlPoint2 = engine::Vec2(static_cast<float>(dx), 100);
    runAction(engine::BezierBy::create(1.0f, arc));
}

void Enemy::vertigo()
{
    _aiStopped = true;
    _noFire = true;
    stopAllActions();
    // stopAllActions() may have cut off a strike before its end, so its flag is cleared by hand
    // here.
    _strikePending = false;
    if (DizzyBuff* stars = DizzyBuff::create()) {
        // Centres the stars by their left edge: over an enemy 100 wide, stars 65 wide start at
        // 17.5.
        stars->setPosition(engine::Vec2(getContentSize().width * 0.5f - stars->getContentSize().width * 0.5f, 60));
        addChild(stars);
    }
    // The same 4 seconds as the stars' own life, so the stun and its picture end together.
    runApart("enemy.dizzy", 4.0f, &Enemy::resetDizzy);
}

// Like vertigo() it stops the decisions and actions, but leaves _noFire alone. Its wait has a key
// of its own, so neither effect cancels the other's timer.
void Enemy::paralysis()
{
    _aiStopped = true;
    stopAllActions();
    _strikePending = false;
    if (MaimBuff* sparks = MaimBuff::create()) {
        sparks->setPosition(engine::Vec2(getContentSize().width * 0.5f - sparks->getContentSize().width * 0.5f, 5));
        addChild(sparks);
    }
    runApart("enemy.maim", 4.0f, &Enemy::resetFlag);
}

void Enemy::runApart(const char* key, float delay, void (Enemy::*step)())
{
    // Re-arming restarts the wait rather than keeping the time already run.
    unschedule(key);
    // Interval 0 and repeat 0 make this run once after the delay; the key lets a later call find
    // and replace it.
    schedule([this, step](float) { (this->*step)(); }, key, 0, 0, delay);
}

// ---- dying ------------------------------------------------------------------------

void Enemy::fellOff(bool underGravity)
{
    if (_gone)
        return;
    // Read before the flag is cleared. An enemy already shot down in npcHurt() has left the shown
    // count there, and falling out of the map must not take it off twice.
    const bool wasLive = _enemyIsLive;
    abandonSkill();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    _enemyIsLive = false;
    if (_sceneLayer && wasLive) {
        _sceneLayer->setKillCount(_sceneLayer->getKillCount() + 1);
        _sceneLayer->setShowEnemyIndex(_sceneLayer->getShowEnemyIndex() - 1);
    }
    // Only a live enemy dropped by gravity earns the sound and the achievement; one lost in a leap
    // counts as a kill without them.
    if (underGravity && wasLive) {
        SoundManager::sharedSoundManager()->playMyEffect(kFallSoundEffect);
        AchieveDataManager* achievements = AchieveDataManager::sharedAchieveDataManager();
        AchieveData* record = achievements->getAchieveDataWithId(kFallAchievement);
        // Written once: a record already finished is not saved again.
        if (record && record->getWhetherFinish() == 0) {
            record->setWhetherFinish(1);
            achievements->saveAchieveDataWithId(kFallAchievement, "whetherComplete", 1);
        }
    }
    goDie();
}

void Enemy::goDie()
{
    // Set before the removal, so that freamUpdate(), npcHurt() and fellOff() stop early if they
    // are still reached this frame.
    _gone = true;
    // The map may hold the last reference, and this runs in the enemy's own
    // timer or action: keep it until the frame ends.
    retain();
    autorelease();
    removeFromParent();
}

// ---- body -------------------------------------------------------------------------

void Enemy::updateAnimation(int state)
{
    // Callers ask for their state every frame; restarting the movement each time would hold it on
    // its first picture.
    if (state == _currentAnim || !_armature)
        return;
    int index = state;
    // In mode 2 the movement also depends on the gun carried, so the state is translated through
    // the gun's action flag.
    if (gameMode() == 2 && _gun)
        index = Player::animationIndexFor(state, _gun->getActionFlag());
    engine::ArmatureAnimation* animation = _armature->getAnimation();
    if (index >= 0 && static_cast<std::size_t>(index) < animation->getMovementCount())
        animation->playByIndex(index);
    _armature->update(0);
    // Keeps the state asked for, not the translated index, because the test at the top compares
    // states. It is stored even when the armature has no such movement.
    _currentAnim = state;
}

void Enemy::enemyChangeWeapon(int weaponId)
{
    actorbody::showWeaponPicture(_armature, weaponId);
}

// Sets facing and drift speed together so that they agree; other actions leave the speed as it
// was.
void Enemy::setUserAction(int action)
{
    _facing = action;
    if (action == ACTION_LEFT)
        setEnemySpeed(2);
    else if (action == ACTION_RIGHT)
        setEnemySpeed(-2);
}

engine::Size Enemy::getEnemySize() const
{
    // Without an armature the size is empty, and callers then measure from the bare position.
    return _armature ? _armature->getContentSize() : engine::Size();
}

void Enemy::enemyFireCDUpdate(float)
{
    // Stops once less than a tenth is left instead of going below zero: 0.25 becomes 0.15, then
    // 0.05, and stays there.
    if (_fireCD >= 0.1f)
        _fireCD = static_cast<float>(static_cast<double>(_fireCD) - 0.1);
}

void Enemy::checkCd(float)
{
    if (_skillCD > 0)
        _skillCD -= 1;
    if (_attackCooldown > 0)
        _attackCooldown -= 1;
    // Stops at 4, the value simpleEnemy_AI() waits for before a dodge.
    if (_dodgeCounter <= 3)
        _dodgeCounter += 1;
}

/*
 * Builds the battle's player from a character record and runs its movement, animation, knock-back,
 * falls and deaths. Two updates share the vertical motion and exclude each other through
 * _jumpState: jumpUpdate moves the body during a jump, checkGravity while the state is
 * JUMP_GROUNDED. Both look for a floor with checkCollision, and both call gameResult once the body
 * is more than its own height below the map. gameResult takes a life and then respawns the player
 * through fuhuo, ends the battle or settles the challenge. Runs and knocks pass their x through
 * xOnMap, which keeps the body on the map.
 */
#include "actors/Player.h"

#include "RHGameLayer/BattleHooks.h"
#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorBody.h"
#include "app/SoundManager.h"
#include "data/AchievementTracker.h"
#include "data/ChallengeDataManager.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunDataManager.h"
#include "data/SkillDataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

Player* _user = nullptr;

namespace {

// Movement index by animation state (rows) and the weapon's carrying style
// (columns: action flags 1, 2, 4, 5, 6); -1 plays nothing.
constexpr int kAnimationColumns = 5;
// State 2 with action flag 4 takes column 2 of row 2 and gives movement 9. A flag without a
// column, such as 3 or the -1 used for a player without a weapon, gives -1.
int animationIndexTable(int state, int actionFlag)
{
    static const int table[][kAnimationColumns] = {
        {24, 25, 26, 27, 25},  // 0 stand
        {4, 8, 12, 16, 8},     // 1 jump, fall, drop
        {0, 5, 9, 13, 5},      // 2 run
        {1, 6, 10, 14, 17},    // 3 fire
        {18, 18, 18, 18, 18},  // 4 skill pose
        {-1, -1, -1, -1, -1},  // 5
        {-1, -1, -1, -1, -1},  // 6
        {-1, -1, -1, -1, -1},  // 7
        {2, -1, -1, -1, -1},   // 8 reload
        {19, 20, 21, 22, 20},  // 9 idle
        {23, 23, 23, 23, 23},  // 10 throw
    };
    int column = -1;
    switch (actionFlag) {
    case 1: column = 0; break;
    case 2: column = 1; break;
    case 4: column = 2; break;
    case 5: column = 3; break;
    case 6: column = 4; break;
    default: return -1;
    }
    // The table has exactly the rows 0 to 10; this test keeps other states from reading past it.
    if (state < 0 || state > 10) return -1;
    return table[state][column];
}

constexpr const char* kThirdJumpRefused = "只能2段跳，城管管的严，多了不让。";

void playEffect(int id)
{
    SoundManager::sharedSoundManager()->playMyEffect(id);
}

} // namespace

// The result is autoreleased, so the caller has to add it to a node or retain it. When the setup
// fails, the half-built player is deleted here and the caller gets null.
Player* Player::createNpcSprite(SceneLayer* layer, Character* character)
{
    auto* player = new (std::nothrow) Player();
    if (player && player->initNpcSprite(layer, character)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

Player::~Player()
{
    // Cleared only if it still points here: when a newer player has already been stored,
    // destroying the old one must not wipe it out.
    if (_user == this) _user = nullptr;
}

bool Player::initNpcSprite(SceneLayer* layer, Character* character)
{
    if (!initWithColor(engine::Color4B(0, 200, 0, 0), 0, 0)) return false;
    if (!character) {
        engine::logError("Player: no character record to build the player from");
        return false;
    }
    _sceneLayer = layer;
    _character = character;
    _lives = character->getLife();
    _hitList = engine::Array::create();
    _spreadPoints = engine::PointArray::create(5);
    for (const engine::Vec2& point : {engine::Vec2(20, -3), engine::Vec2(10, -2), engine::Vec2(0, 0),
                                      engine::Vec2(-10, 2), engine::Vec2(-20, 3)}) {
        _spreadPoints->addControlPoint(point);
    }

    // Loadout by mode: challenge 0 is fought with the starting pistol and no
    // throwable; every other battle with the character's own equipment.
    GameData* gameData = GameData::sharedGameData();
    GunDataManager* guns = GunDataManager::sharedGunDataManager();
    if (gameData->getSelectGameModel() == 3 && gameData->getChallengeId() == 0) {
        _gun = guns->getGunDataWithID(1000);
        _castNumber = 0;
    } else {
        // The main gun comes first and the hand gun is used only when there is none. If neither
        // gives a record, _gun stays null; the setup still goes on, which is why later code tests
        // _gun.
        if (character->getGunId() != 0) {
            _gun = guns->getGunDataWithID(character->getGunId());
        } else if (character->getHandGunId() != 0) {
            _gun = guns->getGunDataWithID(character->getHandGunId());
        }
        if (character->getCastWeaponId() != 0) {
            _castGun = guns->getGunDataWithID(character->getCastWeaponId());
            _castNumber = character->getCastNumber();
        }
    }
    if (!_gun) {
        engine::logError("Player: character %d has no weapon in the weapon catalogue", character->getCharacterId());
    }

    engine::ArmatureDataManager& armatures = engine::ArmatureDataManager::shared();
    armatures.addArmatureFileInfo("action/ShellCase0.png", "action/ShellCase0.plist", "action/ShellCase.ExportJson");
    _skill = SkillDataManager::sharedSkillDataManager()->getSkillDataWithId(character->getSkillId());
    if (_skill && _skill->getskillType() == 1) {
        armatures.addArmatureFileInfo("action/manniu0.png", "action/manniu0.plist", "action/manniu.ExportJson");
    }
    // Both stay 0 without a weapon. They have to be set before initNpcData, which picks the bullet
    // picture and the weapon picture by them.
    _gunId = _gun ? _gun->getGunId() : 0;
    _gunType = _gun ? _gun->getGunType() : 0;

    const std::string name = character->getPlayerEnName();
    armatures.addArmatureFileInfo("gunpicture.png", "gunpicture.plist", name + ".ExportJson");
    _armature = actorbody::createActorArmature(name);
    if (!_armature) return false;
    _ownColour = _armature->getColor();
    for (const engine::RefPtr<engine::Bone>& bone : _armature->getBones()) {
        bone->changeDisplayByIndex(0, true);
    }
    actorbody::mountArmature(this, _armature);

    schedule(&Player::staticCDUpdate, 1.0f);
    initNpcData();
    return true;
}

void Player::onEnter()
{
    engine::LayerColor::onEnter();
    schedule(&Player::fireCDUpdate, 0.1f);
}

void Player::onExit()
{
    // Only game mode 1 hands its statistics on, and this is the last moment at which the player's
    // counters can be read from the stage's run.
    if (GameData::sharedGameData()->getSelectGameModel() == 1) leaveStatistics();
    stopAllTimers();
    stopAllActions();
    _hitList.reset();
    _spreadPoints.reset();
    engine::LayerColor::onExit();
}

void Player::stopAllTimers()
{
    unscheduleAllCallbacks();
    unscheduleUpdate();
}

void Player::leaveStatistics()
{
    GameData* data = GameData::sharedGameData();
    data->setHasCast(_character && _character->getCastWeaponId() != 0 && _castNumber >= 1 ? 1 : 0);
    data->setHasGunBullet(_character && _character->getGunId() != 0 && _gun && _gun->getGunType() == 2 ? 1 : 0);
    data->setThreeSkill(_skillsReleased > 2 ? 1 : 0);
    // Deaths are counted against three lives: with 1 life left the death time is 2, and with 3 or
    // more the battle counts as one without a death.
    if (_lives < 3) {
        data->setNoDeath(0);
        data->setDeathTime(3 - _lives);
    } else {
        data->setNoDeath(1);
        data->setDeathTime(0);
    }
    // Skills that missed, never below 0: 5 released and 3 hits give 2, while more hits than
    // releases give 0.
    data->setNoHit(_skillHitCount < _skillsReleased ? _skillsReleased - _skillHitCount : 0);
    data->setBeHit(0);
}

// ---- weapon ---------------------------------------------------------------

int Player::animationIndexFor(int state, int actionFlag)
{
    return animationIndexTable(state, actionFlag);
}

// Needs the weapon and the armature in place, so initNpcSprite calls it last. It loads the
// ammunition from the weapon record and sets the counters of the skills and the fire cooldown back
// to 0.
void Player::initNpcData()
{
    // Each load makes its own batch; the one it replaces goes with its handle.
    if (_gun) {
        _bulletBatch = engine::SpriteBatchNode::createWithFile(
            GameTool::sharedGameTool()->getBulletUrlWithGunType(_gunId, _gunType), 29);
    }
    bulletOffset();
    _skillsReleased = 0;
    _skillHitCount = 0;
    _fireCD = 0;
    changeWeapon(_gunId);
    if (_gun) {
        _magezineNum = _gun->getDurable();
        _laveBulletNum = _gun->getAmmunition();
    }
    npcStandFunction();
}

void Player::bulletOffset()
{
    if (!_gun) return;
    engine::RefPtr<engine::Dictionary> positions = GameTool::sharedGameTool()->getDataWithPlist("position.plist");
    engine::Dictionary* bullets = positions ? positions->dictionaryForKey("bullet") : nullptr;
    engine::Dictionary* entry = bullets ? bullets->dictionaryForKey(_gun->getInGameIcon()) : nullptr;
    // Without an entry for the weapon's icon the muzzle offset keeps its former value.
    if (!entry) return;
    setBulletOffset(engine::Vec2(static_cast<float>(entry->valueForKey("x")->intValue()),
                                 static_cast<float>(entry->valueForKey("y")->intValue())));
}

void Player::changeWeapon(int weaponId)
{
    actorbody::showWeaponPicture(_armature, weaponId);
}

bool Player::useDangerWeapon() const
{
    return !(_gunId == 1000 || _gunId == 1001 || _gunId == 2000 || _gunId == 2001);
}

void Player::fireCDUpdate(float)
{
    // Runs every 0.1 s and stops below 0.1 instead of at 0: a cooldown of 0.35 goes to about 0.25,
    // 0.15 and 0.05 and stays there. Code that tests for readiness has to accept such a remainder.
    if (_fireCD >= 0.1f) _fireCD = static_cast<float>(static_cast<double>(_fireCD) - 0.1);
}

// ---- animation ------------------------------------------------------------

void Player::updateAnimation(int state)
{
    // Asking for the state already shown does nothing, so a run command repeated every frame does
    // not start the running movement over each time.
    if (state == _currentAnim || !_armature) return;
    const int index = animationIndexFor(state, _gun ? _gun->getActionFlag() : -1);
    engine::ArmatureAnimation* animation = _armature->getAnimation();
    // An index of -1 or one the armature does not have plays nothing, but the state is still
    // recorded below, so the next request for it returns early.
    if (index >= 0 && static_cast<std::size_t>(index) < animation->getMovementCount()) {
        animation->playByIndex(index);
    }
    _armature->update(0);
    _currentAnim = state;
}

void Player::npcStandFunction()
{
    updateAnimation(_idleShown ? 9 : 0);
}

void Player::markActive()
{
    _idleSeconds = 0;
    _idleShown = false;
}

engine::Size Player::getUserSize() const
{
    return _armature ? _armature->getContentSize() : engine::Size();
}

// ---- running and standing ---------------------------------------------------

void Player::npcRun(SceneLayer* layer, int direction)
{
    // The order of the steps matters: a player who cannot run does nothing at all, while a rooted
    // one still shows the running movement and makes footsteps but neither moves nor counts as
    // active.
    if (_cannotRun) return;
    changeWeapon(_gunId);
    _userAction = direction;
    // In the air and during a drop the jump pose stays, although the player still moves sideways.
    if (_jumpState == JUMP_GROUNDED && !_jumpingDown) updateAnimation(2);

    // A footstep on the first run command and on every 15th after it.
    if (_stepSoundCounter == 0) playEffect(27);
    const int before = _stepSoundCounter++;
    if (before == 14) _stepSoundCounter = 0;

    if (_rooted) return;
    markActive();
    SceneLayer* stage = layer ? layer : _sceneLayer;
    float x = getPositionX();
    const float halfWidth = getContentSize().width * 0.5f;
    if (direction == ACTION_LEFT) {
        if (stage) stage->npcTurnDirections(this, 1);
        const float worldX = stage ? stage->getWorldX() : 0;
        x = (x - worldX <= halfWidth) ? halfWidth : x - 3 * _speedFactor;
    } else if (direction == ACTION_RIGHT) {
        if (stage) stage->npcTurnDirections(this, -1);
        const float mapWidth = stage ? stage->tiledMapSize().width : 0;
        x = (mapWidth - x <= halfWidth) ? mapWidth - halfWidth : x + 3 * _speedFactor;
    }
    // The last limit on x lies here: on a map 1000 wide a body 60 wide stops at 940, since x is
    // the body's left edge for the floor probes too.
    setPositionX(xOnMap(x));
    _needStand = true;
}

void Player::npcStand(SceneLayer*)
{
    // Only the first call after a run that got past the rooted test changes the pose; later calls
    // leave a jump or idle movement alone.
    if (!_needStand) return;
    npcStandFunction();
    _needStand = false;
}

void Player::staticCDUpdate(float)
{
    // Counting rests while the idle movement is shown; markActive, called by runs and jumps,
    // starts it again from 0. With one call a second the movement appears after 5 s without
    // either.
    if (_idleShown) return;
    _idleSeconds += 1;
    if (_idleSeconds >= 5) {
        _idleSeconds = 0;
        _idleShown = true;
        updateAnimation(9);
    }
}

// ---- jumping, gravity, dropping ---------------------------------------------

void Player::npcJump(SceneLayer*)
{
    updateAnimation(1);
    // The first jump rises 15 + 14 + ... + 1 = 120 points, the second 10 + 9 + ... + 1 = 55 from
    // wherever it begins. _jumpCount goes back to 0 only on landing, so a third press in the air
    // is refused.
    if (_jumpCount == 0) {
        _jumpState = JUMP_RISING;
        _jumpSpeed = 15;
        _jumpCount = 1;
    } else if (_jumpCount == 1) {
        _jumpState = JUMP_RISING;
        _jumpSpeed = 10;
        _jumpCount = 2;
    } else {
        engine::log("%s", kThirdJumpRefused);
        return;
    }
    markActive();
    schedule(&Player::jumpUpdate);
}

void Player::jumpUpdate(float)
{
    // Floors are tested only while falling, so a rising player passes up through platforms. The
    // probe looks ahead by the coming step, before the move, so the body is put on the floor
    // instead of into it.
    if (_jumpState == JUMP_FALLING && checkCollision(_jumpSpeed)) {
        updateAnimation(0);
        _jumpSpeed = 0;
        _jumpCount = 0;
        _jumpState = JUMP_GROUNDED;
        unschedule(&Player::jumpUpdate);
        return;
    }
    const float y = getPositionY();
    // _dead keeps this to one call per fall. The body goes on falling until the respawn, and
    // without the flag every frame would cost another life.
    if (y < -getContentSize().height && !_dead) {
        gameResult();
        return;
    }
    setPositionY(y + static_cast<float>(_jumpSpeed));
    if (_sceneLayer) _sceneLayer->setGameWorldPosition();
    if (_jumpSpeed < 0) _jumpState = JUMP_FALLING;
    _jumpSpeed -= 1;
}

float Player::xOnMap(float x) const
{
    if (!_sceneLayer || !_sceneLayer->getTiledMap()) return x;
    const float rightmost = _sceneLayer->tiledMapSize().width - getContentSize().width;
    // On a map narrower than the body rightmost is negative, and the outer max then gives 0.
    return std::max(0.0f, std::min(x, rightmost));
}

void Player::keepOnMap()
{
    setPositionX(xOnMap(getPositionX()));
}

// Tile conversion truncates toward zero, so without this test a probe up to
// a tile left of the map would still find column 0's ground.
bool Player::probeInsideMap(const engine::Vec2& probe) const
{
    return _sceneLayer && probe.x >= 0 && probe.x < _sceneLayer->tiledMapSize().width;
}

// Tests the tile under the middle of the body, dy points from its present height; values "1" and
// "2" both carry the player. A hit can also move the body, so this is not a mere query.
bool Player::checkCollision(int dy)
{
    if (!_sceneLayer) return false;
    const engine::Vec2 probe(getPositionX() + getContentSize().width * 0.5f, getPositionY() + static_cast<float>(dy));
    if (!probeInsideMap(probe)) return false;
    const int gid = _sceneLayer->tileIDFromPosition(probe);
    if (gid <= 0) return false;
    const std::string value = _sceneLayer->collisionValueOfGid(gid);
    if (value != "1" && value != "2") return false;
    const float top = _sceneLayer->mapCoordinateFromtile(_sceneLayer->tileCoordinateFromPos(probe)).y;
    // Only a jump is set exactly onto the floor. A grounded fall just stops short: 7 points above
    // the floor at speed -10 it hits, restarts from 0 and closes the gap with steps of 1, 2 and 3
    // points, and so on.
    if (getPositionY() != top && _jumpState != JUMP_GROUNDED && !_isGravityDown) setPositionY(top);
    _isGravityDown = false;
    return true;
}

void Player::freamUpdate(float)
{
    checkGravity();
}

void Player::checkGravity()
{
    // During a jump jumpUpdate moves the body; without this test both would move it in the same
    // frame.
    if (_jumpState != JUMP_GROUNDED) return;
    // While landing is switched off a floor is ignored and the fall goes on, which is how a drop
    // gets through a platform.
    if (checkCollision(_fallSpeed) && _landingEnabled) {
        if (_jumpingDown) {
            updateAnimation(0);
            _jumpingDown = false;
        }
        _fallSpeed = 0;
        _jumpState = JUMP_GROUNDED;
        return;
    }
    const float y = getPositionY();
    setPositionY(y + static_cast<float>(_fallSpeed));
    if (_sceneLayer) _sceneLayer->setGameWorldPosition();
    if (y < -getContentSize().height && !_dead) gameResult();
    // The speed grows by 1 a frame and is held at -10. A drop from rest covers 0 + 1 + ... + 9 =
    // 45 points in ten frames, and the step from -9 then switches landing on again.
    if (_fallSpeed < -9) {
        _fallSpeed = -10;
    } else {
        const int before = _fallSpeed--;
        if (before == -9) _landingEnabled = true;
    }
    // Ten frames of fall after a drop bring landing back also for a body
    // forced down while already falling at full speed, which never meets
    // the step above: the half second alone is 300 points of fall, through
    // the ground under the platform it left.
    if (!_landingEnabled && ++_dropFallFrames >= kDropFallFrames) _landingEnabled = true;
}

bool Player::checkBackGround()
{
    if (!_sceneLayer) return false;
    const engine::Vec2 probe(getPositionX() + getContentSize().width * 0.5f, getPositionY() - 2);
    if (!probeInsideMap(probe)) return false;
    const int gid = _sceneLayer->tileIDFromPosition(probe);
    // Value "2" is ground that must hold; a platform with value "1" may be dropped through. The
    // probe sits 2 points below the feet so that it falls inside the tile the player stands on.
    return gid > 0 && _sceneLayer->collisionValueOfGid(gid) == "2";
}

void Player::npcJumpDown(SceneLayer*)
{
    if (checkBackGround()) return;
    // Tells checkGravity to bring back the standing pose on landing, and keeps npcRun from showing
    // the running movement meanwhile.
    _jumpingDown = true;
    updateAnimation(1);
    dropThroughFloor();
}

void Player::dropThroughFloor()
{
    _landingEnabled = false;
    _dropFallFrames = 0;
    // The delay is an action on the player's own node, so stopAllActions in onExit cancels it and
    // the callback cannot reach a player that has left the stage.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFuncN::create([](engine::Node* node) {
        static_cast<Player*>(node)->_landingEnabled = true;
    })));
}

// An enemy's forced drop. Ground cannot be dropped through, as by the drop
// command: on the bottom ground it would mean a certain fall off the map.
// Landing comes back after the same 0.5 s, since a player already falling at
// full speed would never meet the fall's own re-enabling and would fall
// through every floor, the spawn's included.
void Player::skillDown()
{
    updateAnimation(1);
    if (checkBackGround()) return;
    dropThroughFloor();
}

// ---- hits -----------------------------------------------------------------

void Player::npcHurt(int push)
{
    // An invincible player neither flashes nor is pushed; a forced drop through skillDown does not
    // come this way and still works.
    if (_invincible) return;
    actorbody::flashHit(_armature, _ownColour);
    // The first step is a tenth of the push, so a push under 10 flashes the body without moving
    // it.
    _knockStep = std::abs(push) / 10;
    _knockDone = 0;
    _knockTarget = static_cast<int>(static_cast<float>(push) * _hurtCoeff) - (_character ? _character->getDefense() : 0);
    // A new hit replaces the knock in progress and starts its count from 0.
    unschedule(&Player::npcHurtUpdate);
    schedule(&Player::npcHurtUpdate);
}

void Player::npcHurtUpdate(float)
{
    if (_sceneLayer) _sceneLayer->setGameWorldPosition();
    // The step shrinks by 1 each frame. A push of 50 with coefficient 1 and no defence moves 5 + 4
    // + 3 + 2 + 1 = 15 points and ends when the step is 0, long before the target. The target's
    // sign gives the direction; a small target can end the knock sooner.
    if (std::abs(_knockTarget) > std::abs(_knockDone) && _knockStep > 0) {
        const float step = static_cast<float>(_knockStep);
        setPositionX(xOnMap(_knockTarget < 1 ? getPositionX() - step : getPositionX() + step));
        if (_sceneLayer) _sceneLayer->setGameWorldPosition();
        _knockStep -= 1;
        _knockDone += _knockStep;
    } else {
        unschedule(&Player::npcHurtUpdate);
    }
}

// Kinds 1 and 2 push by the value, whose sign gives the side; kind 3 forces a drop and ignores the
// value. Other kinds do nothing.
void Player::playerSkillHurt(int value, int kind)
{
    if (kind == 1 || kind == 2) {
        npcHurt(value);
    } else if (kind == 3) {
        skillDown();
    }
}

// ---- falling off the map ------------------------------------------------------

void Player::gameResult()
{
    // Set before anything else, since both callers test it and the fall goes on during the 2 s
    // before the respawn.
    _dead = true;
    _lives -= 1;
    if (_sceneLayer) _sceneLayer->updateGameUIData(_lives, 0);
    const int gender = _character ? _character->getGender() : -1;
    if (gender == 1) {
        playEffect(24);
    } else if (gender == 0) {
        playEffect(26);
    }

    // A challenge ends with the first fall, however many lives are left.
    if (GameData::sharedGameData()->getSelectGameModel() == 3) {
        stopAllTimers();
        settleChallenge();
        return;
    }
    if (_lives > 0) {
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFuncN::create([](engine::Node* node) {
            static_cast<Player*>(node)->fuhuo();
        })));
    } else {
        stopAllTimers();
        if (_sceneLayer) _sceneLayer->gameOver(BattleGameState::kDefeat);
    }
}

void Player::settleChallenge()
{
    GameData* data = GameData::sharedGameData();
    ChallengeDataManager* challenges = ChallengeDataManager::sharedChallengeDataManager();
    const int kills = _sceneLayer ? _sceneLayer->getKillCount() : 0;
    ChallengeOutcome outcome;
    switch (data->getChallengeId()) {
    case 2: {
        // Read before the new count is stored, because the comparison and the result screen need
        // the old record.
        const int best = data->getKillCount();
        outcome.verdictSet = true;
        if (kills <= 0) {
            outcome.victory = false;
            break;
        }
        outcome.victory = true;
        // 7 kills pay 70 coins. In this challenge hisTime and newTime carry kill counts, not
        // seconds.
        outcome.reward = kills * 10;
        data->addCoin(outcome.reward);
        // A stored -1 means there is no record yet, so any winning result becomes the first one.
        if (best == -1 || kills > best) {
            data->setKillCount(kills);
            if (ChallengeData* record = challenges->getChallengeDataWithId(2)) record->setResult(kills);
            outcome.hisTime = kills;
        } else {
            outcome.hisTime = best;
        }
        outcome.newTime = kills;
        break;
    }
    case 1: {
        const int seconds = _sceneLayer ? _sceneLayer->getChallengeTime() : 0;
        outcome.chaFlag = 1;
        outcome.verdictSet = true;
        // Under 10 seconds is a defeat: no coins, no achievement report and no record.
        if (seconds <= 9) {
            outcome.victory = false;
            break;
        }
        outcome.victory = true;
        // Paid before the record is stored, like every reward.
        outcome.reward = kills + seconds / 10 * 100;
        // Only full tens of seconds pay, since the integer division comes first: 47 seconds with 6
        // kills give 6 + 4 * 100 = 406.
        data->addCoin(outcome.reward);
        AchievementTracker::report(AchievementTracker::kSurvival, seconds);
        const int best = data->getSurTime();
        if (best == -1 || seconds > best) {
            data->setSurTime(seconds);
            outcome.hisTime = seconds;
            outcome.newTime = seconds;
            if (ChallengeData* record = challenges->getChallengeDataWithId(1)) record->setResult(seconds);
        } else {
            outcome.hisTime = best;
            outcome.newTime = seconds;
        }
        break;
    }
    default:
        break;  // challenge 0: the result screen is shown with nothing set
    }
    // When no scene is made, the present one stays.
    if (engine::Scene* scene = battleHooks().makeChallengeResultScene(outcome)) {
        engine::Director::shared().replaceScene(scene);
    }
}

void Player::fuhuo()
{
    // _jumpState and _jumpCount are left alone: after a death in a jump jumpUpdate is still
    // running and resets both when the player lands at the spawn.
    if (_sceneLayer) {
        setPosition(_sceneLayer->getNpcPositionWithNpc(NPC_TYPE_PLAYER, 0));
        _sceneLayer->setGameWorldPosition();
    }
    // A respawn lands on the spawn's floor whatever the fall left behind.
    _landingEnabled = true;
    _jumpingDown = false;
    _fallSpeed = 0;
    _jumpSpeed = 0;
    // From here on a new fall off the map counts again.
    _dead = false;
}

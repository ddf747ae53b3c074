// The player's weapons: firing with its cool-down, magazines and reloads,
// the automatic change to the side arm, supply-box refills, the shot itself
// (muzzle, recoil, shell case, bullet or close-range area hit) and throws.
#include "actors/Player.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/ActorBody.h"
#include "actors/BulletSprite.h"
#include "actors/Enemy.h"
#include "actors/Grenade.h"
#include "actors/ShotEffects.h"
#include "app/SoundManager.h"
#include "data/AchieveData.h"
#include "data/AchieveDataManager.h"
#include "data/Character.h"
#include "data/GameData.h"
#include "data/GameTool.h"
#include "data/GunData.h"
#include "data/GunDataManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureAnimation.h"
#include "engine/nodes/ArmatureBone.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TMXTiledMap.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kReloadEffect = 30;
constexpr int kChangeGunEffect = 28;
constexpr int kFirstShotAchievement = 1000;
constexpr int kGrenadeTag = 112;  // z-order and tag of a thrown grenade on the map
constexpr int kGrenadeThrowSpeed = 10;
// A marker, not a count: npcFire reloads such a weapon without taking a magazine off.
constexpr int kUnlimitedMagazines = 9;
constexpr int kShellCaseZ = 998;
constexpr int kBulletTagOffset = 22;

void playEffect(int id)
{
    SoundManager::sharedSoundManager()->playMyEffect(id);
}

// A bone's translation relative to the armature; the zero point without it.
engine::Vec2 boneOffset(engine::Armature* armature, const char* name)
{
    engine::Bone* bone = armature ? armature->getBone(name) : nullptr;
    if (!bone)
        return engine::Vec2();
    const engine::AffineTransform& toArmature = bone->getNodeToArmatureTransform();
    return engine::Vec2(toArmature.tx, toArmature.ty);
}

} // namespace

void Player::npcFire()
{
    if (!_gun)
        return;
    if (_laveBulletNum < 1) {
        // A finite-magazine weapon is already reloading or changing.
        if (_magezineNum == kUnlimitedMagazines)
            reLoadBullet();
        return;
    }
    // The last tenth of a second of the cool-down is waived, so a weapon whose speed value is
    // below 0.1 is never held back.
    if (_fireCD >= 0.1f)
        return;
    markActive();
    SoundManager::sharedSoundManager()->playGunSoundWithGunId(_gunId);
    // The count before the shot is the bullet's tag, so the rounds of one magazine carry different
    // tags. It must be set before showBullet reads it and before the count drops.
    setBulletTag(_laveBulletNum);
    showBullet(_sceneLayer);
    _laveBulletNum -= 1;
    if (_sceneLayer)
        _sceneLayer->updateGameUIData(_laveBulletNum, 2);
    _fireCD = _gun->getSpeed();
    if (_laveBulletNum > 0)
        return;
    // _magezineNum includes the magazine in the gun. With 2, the first empty magazine leaves 1 and
    // reloads; the next leaves 0 and falls through to the side arm. A weapon with 0 goes there
    // directly, and the unlimited one returns before the subtraction.
    if (_magezineNum != 0) {
        if (_magezineNum == kUnlimitedMagazines) {
            reLoadBullet();
            return;
        }
        _magezineNum -= 1;
        if (_magezineNum > 0) {
            reLoadBullet();
            playEffect(kReloadEffect);
            return;
        }
    }
    changeGun(1);
    playEffect(kChangeGunEffect);
}

// Weapons of type 1 reload over time, all others at once. The magazine is filled only when the
// timed reload ends, and further calls are ignored until _reloading is cleared.
void Player::reLoadBullet()
{
    if (_reloading || !_gun)
        return;
    if (_gun->getGunType() != 1) {
        _laveBulletNum = _gun->getAmmunition();
        if (_sceneLayer)
            _sceneLayer->updateGameUIData(_laveBulletNum, 2);
        return;
    }
    // Set outside the sequence, so the guard holds before its first step has run. Code that stops
    // the player's actions must also clear it, as stopActionsForSkill does.
    _reloading = true;
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::CallFuncN::create([](engine::Node* node) {
                                  static_cast<Player*>(node)->updateAnimation(8);
                                  playEffect(kReloadEffect);
                              }),
                              engine::DelayTime::create(static_cast<float>(_gun->getReload()))),
        engine::CallFuncN::create([](engine::Node* node) {
            auto* player = static_cast<Player*>(node);
            player->updateAnimation(0);
            // The weapon is looked up again after the wait, as it may have been changed or put
            // down since.
            if (player->_gun)
                player->_laveBulletNum = player->_gun->getAmmunition();
            if (player->_sceneLayer)
                player->_sceneLayer->updateGameUIData(player->_laveBulletNum, 2);
            player->_reloading = false;
        })));
}

// Kind 1 takes the character's hand gun, kind 2 its main gun. Any other kind, or a missing
// character, keeps the current weapon but still passes it through takeWeapon, which calls
// initNpcData again.
void Player::changeGun(int kind)
{
    playEffect(kChangeGunEffect);
    GunData* next = _gun;
    if (_character && (kind == 1 || kind == 2)) {
        const int id = kind == 1 ? _character->getHandGunId() : _character->getGunId();
        next = GunDataManager::sharedGunDataManager()->getGunDataWithID(id);
        if (!next) {
            // Keep what is in hand rather than go unarmed.
            engine::logError("Player: character %d has no weapon %d to change to", _character->getCharacterId(), id);
            next = _gun;
        }
    }
    takeWeapon(next);
    if (_sceneLayer)
        _sceneLayer->updateGameUIData(_laveBulletNum, 2);
}

// A player holding a type 1 weapon gets a random main weapon, with an id from 2000 up; one holding
// any other type keeps it and has its magazine filled. An unknown id is logged and leaves weapon
// and rounds unchanged.
void Player::resetBulletNum()
{
    if (!_gun)
        return;
    if (_gun->getGunType() == 1) {
        const int id = 2000 + GameTool::sharedGameTool()->randomBetweenInt(8, 0);
        if (GunData* mainGun = GunDataManager::sharedGunDataManager()->getGunDataWithID(id))
            takeWeapon(mainGun);
        else
            engine::logError("Player: the supply box's weapon %d is not in the weapon catalogue", id);
    } else {
        _laveBulletNum = _gun->getAmmunition();
    }
    if (_sceneLayer)
        _sceneLayer->updateGameUIData(_laveBulletNum, 2);
}

// The weapon, its id and its type change together and before initNpcData, so that it finds all
// three in agreement. With no weapon both numbers are 0.
void Player::takeWeapon(GunData* gun)
{
    _gun = gun;
    _gunId = gun ? gun->getGunId() : 0;
    _gunType = gun ? gun->getGunType() : 0;
    initNpcData();
}

void Player::showBullet(SceneLayer* layer)
{
    SceneLayer* stage = layer ? layer : _sceneLayer;
    if (!_gun || !stage)
        return;
    _userIsFire = true;
    updateAnimation(3);
    actorbody::listenForStandEvents(_armature, [this] { updateAnimation(0); });

    const engine::Vec2 fire = boneOffset(_armature, "fire");
    if (GameData::sharedGameData()->getChallengeId() != 0)
        stage->setSkillProgressPersent(_gun->getEnergy());

    const engine::Vec2 at = getPosition();
    const engine::Vec2 a = _armature ? _armature->getPosition() : engine::Vec2();
    float recoil = 0;
    engine::Vec2 muzzle;
    // Recoil pushes against the shot, so facing left it is positive. The fire bone's offset is
    // mirrored for the right: with the player at x 300, the armature at 0 and an offset of -40,
    // the muzzle is at 255 facing left and at 345 facing right.
    if (_userAction == ACTION_LEFT) {
        recoil = static_cast<float>(_gun->getRecoil());
        muzzle = engine::Vec2(at.x + a.x + fire.x - 5, at.y + a.y + fire.y);
    } else if (_userAction == ACTION_RIGHT) {
        recoil = -static_cast<float>(_gun->getRecoil());
        muzzle = engine::Vec2(at.x + a.x - fire.x + 5, at.y + a.y + fire.y);
    }

    engine::TMXTiledMap* map = stage->getTiledMap();
    if (shoteffects::isCloseRange(_gunId)) {
        // Close range: every live enemy near enough is hit, behind the player
        // too. A missing picture must not make the weapon harmless, so the
        // hit does not depend on the effect.
        shoteffects::showCloseRangeEffect(map, _gunId, muzzle, _userAction);
        // The hits are dealt only after the search, since enemyHurt may change the enemy list
        // while it is being walked; the RefPtr keeps each enemy alive until its turn.
        std::vector<engine::RefPtr<Enemy>> near;
        for (engine::Ref* object : *stage->getEnemies()) {
            auto* enemy = static_cast<Enemy*>(object);
            // Both limits are strict. With a shooting distance of 100 and the player at (300,
            // 200), an enemy at (220, 215) is hit and one at (220, 220) is not.
            if (enemy->getEnemyIsLive()
                && std::fabs(at.x - enemy->getPositionX()) < static_cast<float>(_gun->getShootintDistance())
                && std::fabs(at.y - enemy->getPositionY()) < 20)
                near.emplace_back(enemy);
        }
        for (const engine::RefPtr<Enemy>& enemy : near)
            stage->enemyHurt(_gun->getAttack(), *enemy);
        _userIsFire = false;
    } else if (map) {
        addShellCase(map);
        BulletSprite* bullet = BulletSprite::createWithTexture(_bulletBatch ? _bulletBatch->getTexture() : nullptr);
        if (bullet) {
            bullet->setInfo(muzzle, _attackCoeff, _gun, _userAction, BulletSprite::kOwnerPlayer, stage, getBulletTag(), 0);
            if (shoteffects::isRocket(_gunId))
                shoteffects::addFlameTrail(bullet);
            map->addChild(bullet, getBulletTag() + kBulletTagOffset, getBulletTag() + kBulletTagOffset);
            // The muzzle was worked out from the position before the recoil, so the push does not
            // shift the shot. The new x goes through xOnMap first, and the stage is then told to
            // follow the player.
            setPositionX(xOnMap(at.x + recoil));
            stage->setGameWorldPosition();
            bullet->startFlight();
        }
    }

    AchieveDataManager* achievements = AchieveDataManager::sharedAchieveDataManager();
    AchieveData* firstShot = achievements->getAchieveDataWithId(kFirstShotAchievement);
    // Asked on every shot, but the finish mark makes the save happen once.
    if (firstShot && firstShot->getWhetherFinish() == 0) {
        firstShot->setWhetherFinish(1);
        achievements->saveAchieveDataWithId(kFirstShotAchievement, "whetherComplete", 1);
    }
}

void Player::addShellCase(engine::TMXTiledMap* map)
{
    engine::Armature* shell = engine::Armature::create("ShellCase");
    if (!shell)
        return;
    const engine::Vec2 s = boneOffset(_armature, "qiang");
    const engine::Vec2 a = _armature ? _armature->getPosition() : engine::Vec2();
    int dx = 0;
    // The cast drops the fraction towards zero, so both sides stay symmetric: a bone at 12.7 gives
    // 22 facing left and -22 facing right.
    if (_userAction == ACTION_LEFT) {
        shell->setScaleX(1);
        dx = static_cast<int>(s.x + 10);
    } else if (_userAction == ACTION_RIGHT) {
        shell->setScaleX(-1);
        dx = static_cast<int>(-s.x - 10);
    }
    shell->setPosition(getPositionX() + a.x + static_cast<float>(dx), getPositionY() + a.y + s.y - 15);
    map->addChild(shell, kShellCaseZ);
    shell->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            // The case is taken away once its movement has played through:
            // removed at the movement's start it would never be seen. It
            // may be inside its own update, so it lives until the frame ends.
            if (type == engine::MovementEventType::Start) {
                return;
            }
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->retain();
            armature->autorelease();
            armature->removeFromParent();
        });
    shell->getAnimation()->playByIndex(0);
}

void Player::npcCast(SceneLayer* layer)
{
    if (!_castGun || _castNumber < 1)
        return;
    markActive();
    updateAnimation(10);
    actorbody::listenForStandEvents(_armature, [this] { updateAnimation(0); });
    SceneLayer* stage = layer ? layer : _sceneLayer;
    engine::TMXTiledMap* map = stage ? stage->getTiledMap() : nullptr;
    if (map) {
        if (Grenade* grenade = Grenade::create(_castGun->getInGameIcon())) {
            // The sign carries the direction; any facing but left throws to the right.
            grenade->setSpeed(_userAction == ACTION_LEFT ? -kGrenadeThrowSpeed : kGrenadeThrowSpeed);
            grenade->setCastData(_castGun);
            grenade->setSceneLayer(stage);
            grenade->setPosition(engine::Vec2(getPositionX() + 20, getPositionY() + 55));
            map->addChild(grenade, kGrenadeTag, kGrenadeTag);
        }
    }
    _castNumber -= 1;
    _castsUsed += 1;
    // The second argument picks the display: 1 for the throws, 2 for the rounds in the magazine.
    if (stage)
        stage->updateGameUIData(_castNumber, 1);
}

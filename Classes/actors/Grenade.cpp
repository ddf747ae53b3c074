/*
 * Flies a thrown grenade under gravity with bounces, runs its fuse and then blasts the enemies
 * around it. Entering the stage starts two timers, one per frame for the movement and one per
 * second for the fuse. Once the fuse has burnt the movement stops, and a sequence on the blast
 * sprite shows the explosion, waits and deals the damage. The scene layer supplies the tiles and
 * the enemies, and the throwable's record the reach and attack, so without either the blast hurts
 * nobody.
 */
#include "actors/Grenade.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Bomb.h"
#include "actors/Enemy.h"
#include "app/SoundManager.h"
#include "data/GunData.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr const char* kBlastPicture = "Bomb.png";

// Throwable ids and what their blast does to an enemy in reach.
constexpr int kPushingGrenade = 4000;
constexpr int kPlainGrenade = 4001;
constexpr int kStunGrenade = 4002;
constexpr int kHurtKind = 1;
constexpr int kStunKind = 4;

} // namespace

Grenade* Grenade::create(const std::string& file)
{
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file);
    if (!texture) {
        engine::logError("Grenade: cannot load the grenade picture %s", file.c_str());
        return nullptr;
    }
    auto* grenade = new (std::nothrow) Grenade();
    if (!grenade || !grenade->initWithTexture(texture, engine::Rect(engine::Vec2(0, 0), texture->getContentSize()), false)) {
        delete grenade;
        return nullptr;
    }
    grenade->setScale(kPictureScale);
    const engine::Size picture = texture->getContentSize();
    // The content size is scaled as well, so that onPlatformOrGround, which uses half of it,
    // reaches down by half the drawn height.
    grenade->setContentSize(engine::Size(picture.width * kPictureScale, picture.height * kPictureScale));
    grenade->autorelease();
    return grenade;
}

void Grenade::onEnter()
{
    Sprite::onEnter();
    // Entering again (moved to another parent) keeps the one blast picture
    // and the one set of timers.
    if (_blastSprite) return;
    _exploded = false;
    _blastSprite = engine::Sprite::create(kBlastPicture);
    if (!_blastSprite) _blastSprite = engine::Sprite::create();  // the cache logged the file
    _blastSprite->setAnchorPoint(engine::Vec2(0, 0));
    _blastSprite->setPosition(engine::Vec2(0, 0));
    addChild(_blastSprite);
    schedule(&Grenade::refresh);
    schedule(&Grenade::updateTime, 1.0f);
}

void Grenade::updateTime(float)
{
    // From 0, the first tick gives 1, which is what refresh waits for; the count stops at 2.
    if (_fuse <= 1) _fuse += 1;
}

void Grenade::refresh(float)
{
    if (_fuse > 0) {
        // The fuse has burnt: the grenade stays where it is. One detonation
        // sequence is enough; starting it every frame would only restart
        // the sound until the blast.
        if (!_detonating && _blastSprite) {
            _detonating = true;
            _blastSprite->runAction(engine::Sequence::create(engine::CallFunc::create([this] { bomb(); }),
                                                             engine::DelayTime::create(kBlastDelaySeconds),
                                                             engine::CallFunc::create([this] { disAppear(); })));
        }
        return;
    }

    _vy -= static_cast<float>(_gravity);
    if (onPlatformOrGround()) {
        _speed *= kBounceSpeedKept;
        // A fall of -12 comes back as a rise of 6. The resting test uses the halved value, so
        // small bounces end in a standstill instead of going on.
        const float halved = _vy * 0.5f;
        _vy = -halved;
        if (std::fabs(halved) < kBounceRestingSpeed) {
            _speed = 0;
            _vy = 0;
        }
    }
    setPosition(engine::Vec2(getPositionX() + _speed, getPositionY() + _vy));
    // A grenade that falls below the floor is removed without a blast. The local reference keeps
    // the object alive until this callback is done with it.
    if (getPositionY() < kFallFloor) {
        engine::RefPtr<Grenade> keepAlive(this);
        unscheduleAllCallbacks();
        removeFromParent();
    }
}

bool Grenade::onPlatformOrGround() const
{
    if (!_sceneLayer) return false;
    // Tests a single point, half a height below the position; a cell with no tile, or with a value
    // other than 1 or 2, lets the grenade through.
    const engine::Vec2 under(getPositionX(), getPositionY() - getContentSize().height * 0.5f);
    const int gid = _sceneLayer->tileIDFromPosition(under);
    if (gid <= 0) return false;
    const std::string value = _sceneLayer->collisionValueOfGid(gid);
    return value == "1" || value == "2";
}

void Grenade::bomb()
{
    SoundManager::sharedSoundManager()->playMyEffect(kBlastEffect);
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(kBlastPicture)) {
        setTexture(texture);
        setTextureRect(engine::Rect(engine::Vec2(0, 0), texture->getContentSize()));
    }
    // Undoes the scaling from create, so the blast picture shows at its own size.
    setScale(1.0f);
    if (!_exploded) {
        _bomb = Bomb::create();
        _bomb->setPosition(engine::Vec2(0, 0));
        addChild(_bomb);
        _exploded = true;
    }
}

void Grenade::disAppear()
{
    // The removal at the end may drop the last reference while this method still runs.
    engine::RefPtr<Grenade> keepAlive(this);
    unscheduleAllCallbacks();
    engine::Array* enemies = _sceneLayer ? _sceneLayer->getEnemies() : nullptr;
    if (!_castData) engine::logError("Grenade: blast without a throwable record; nobody is hurt");
    if (enemies && _castData) {
        const float gx = getPositionX();
        const float gy = getPositionY();
        const int reach = _castData->getShootintDistance();
        const int attack = _castData->getAttack();
        const int id = _castData->getGunId();
        // Copied: a hurt enemy may leave the list while we walk it.
        std::vector<engine::RefPtr<Enemy>> inReach;
        for (engine::Ref* object : *enemies) {
            auto* enemy = dynamic_cast<Enemy*>(object);
            if (!enemy) continue;
            const int dx = static_cast<int>(std::fabs(enemy->getPositionX() - gx));
            const int dy = static_cast<int>(std::fabs(enemy->getPositionY() - gy));
            // The reach is a square, with distances cut to whole points: at reach 100, a distance
            // of 99.9 counts as 99 and is hit, while 100 is not.
            if (dx < reach && dy < reach) inReach.emplace_back(enemy);
        }
        for (const engine::RefPtr<Enemy>& enemy : inReach) {
            const int tag = enemy->getEnemyTag();
            switch (id) {
            case kPushingGrenade: {
                // The push goes away from the blast, judged by the enemy's middle. An enemy at 300
                // that is 60 wide has its middle at 330: a grenade at 350 gives -attack, one at
                // 310 gives attack.
                const bool rightOfMiddle = gx > enemy->getPositionX() + enemy->getEnemySize().width * 0.5f;
                _sceneLayer->enemySkillHurt(rightOfMiddle ? -attack : attack, kHurtKind, tag);
                break;
            }
            case kPlainGrenade: _sceneLayer->enemySkillHurt(attack, kHurtKind, tag); break;
            case kStunGrenade: _sceneLayer->enemySkillHurt(attack, kStunKind, tag); break;
            // Other ids show the blast but hurt nobody.
            default: break;
            }
        }
    }
    removeFromParent();
}

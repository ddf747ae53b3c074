#include "actors/BulletSprite.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "data/GunData.h"
#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>
#include <vector>

namespace {

constexpr const char* kImpactFrames[] = {"baotou_00.png", "baotou_01.png"};
constexpr float kImpactFrameSeconds = 0.1f;
constexpr float kImpactSeconds = 0.2f;

// The impact frames from the frame cache, else from loose pictures; empty
// when neither exists (the impact is then only the pause before removal).
engine::Animation* impactAnimation()
{
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : kImpactFrames) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name))
            frames.push_back(frame);
    }
    if (frames.size() == 2)
        return engine::Animation::createWithSpriteFrames(frames, kImpactFrameSeconds);
    engine::Animation* animation = engine::Animation::create();
    for (const char* name : kImpactFrames) {
        if (!animation->addSpriteFrameWithFileName(name))
            return nullptr;
    }
    animation->setDelayPerUnit(kImpactFrameSeconds);
    return animation;
}

} // namespace

BulletSprite* BulletSprite::createWithTexture(engine::Texture2D* texture)
{
    auto* bullet = new (std::nothrow) BulletSprite();
    if (bullet && bullet->initBullet(texture)) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return nullptr;
}

BulletSprite* BulletSprite::create(const std::string& file)
{
    return createWithTexture(engine::TextureCache::shared().addImage(file));
}

bool BulletSprite::initBullet(engine::Texture2D* texture)
{
    if (!texture)
        return init();
    return initWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()), false);
}

void BulletSprite::setInfo(const engine::Vec2& point, float coeff, GunData* gun, int direction, int belong,
                           SceneLayer* layer, int tag, int speedY)
{
    if (direction == ACTION_LEFT)
        setScaleX(1);
    else if (direction == ACTION_RIGHT)
        setScaleX(-1);
    _belong = belong;
    setPosition(point);
    _shotTag = tag;
    _speedY = speedY;
    _gun = gun;
    _hurtCoeff = coeff;
    _gameLayer = layer;
    setUserAction(direction);
    _bullet = this;
}

void BulletSprite::setUserAction(int direction)
{
    _direction = direction;
    const int attack = _gun ? _gun->getAttack() : 0;
    if (_belong == kOwnerEnemy) {
        if (direction == ACTION_LEFT)
            _bulletHurt = -attack;
        else if (direction == ACTION_RIGHT)
            _bulletHurt = attack;
    } else {
        _bulletHurt = attack;
    }
}

void BulletSprite::startFlight()
{
    schedule(&BulletSprite::bulletRun);
}

void BulletSprite::bulletRun(float)
{
    if (_gone)
        return;
    const float mapWidth = _gameLayer ? _gameLayer->tiledMapSize().width : 0;
    const engine::Vec2 position = getPosition();
    if (_direction == ACTION_LEFT) {
        _bulletSpeed = -kFlightSpeed;
        if (position.x < kLeftEdge) {
            clearBullet();
            return;
        }
    } else if (_direction == ACTION_RIGHT) {
        _bulletSpeed = kFlightSpeed;
        if (position.x > mapWidth) {
            clearBullet();
            return;
        }
    } else if (position.x < kLeftEdge || position.x > mapWidth) {
        // Without a direction the bullet keeps whatever speed it was given;
        // it must still end somewhere.
        clearBullet();
        return;
    }
    // The test covers the whole step: a 25-point step would otherwise pass
    // over the middle third of a narrow body (10 points for a zombie) and
    // over an enemy standing right at the muzzle.
    const engine::Rect before = hitBox();
    setPosition(position.x + static_cast<float>(_bulletSpeed), position.y + static_cast<float>(_speedY));
    _sweptFrom = before;
    _swept = true;
    checkBullectCollision();
    _swept = false;
}

engine::Rect BulletSprite::hitBox() const
{
    const engine::Size& size = getContentSize();
    return engine::Rect(getPosition().x - size.width * 0.5f, getPosition().y - size.height * 0.5f, size.width,
                        size.height);
}

void BulletSprite::checkBullectCollision()
{
    if (_belong == kOwnerNone || !_gameLayer || _gone)
        return;
    const engine::Rect box = _swept ? hitBox().unionWithRect(_sweptFrom) : hitBox();
    if (_belong == kOwnerPlayer) {
        engine::Array* enemies = _gameLayer->getEnemies();
        if (!enemies)
            return;
        for (engine::Ref* object : *enemies) {
            auto* enemy = static_cast<Enemy*>(object);
            if (!enemy->getEnemyIsLive())
                continue;
            if (!_gameLayer->enemyRectIntersects(*enemy, box))
                continue;
            _hasHit = true;
            const int damage = static_cast<int>(static_cast<float>(_bulletHurt) * _hurtCoeff);
            _gameLayer->enemyHurt(damage, *enemy);
            clearBullet();
            return;
        }
    } else if (_belong == kOwnerEnemy) {
        if (!_gameLayer->getUserPlayer() || !box.intersectsRect(_gameLayer->getUserRect()))
            return;
        _gameLayer->userHurt(_bulletHurt, _gun ? _gun->getGunType() : 0, 0);
        clearBullet();
    }
}

void BulletSprite::clearBullet()
{
    if (_gone)
        return;
    if (!_hasHit) {
        disAppear();
        return;
    }
    // Stopped where it hit; tested no more while the impact shows.
    unscheduleAllCallbacks();
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { impact(); }),
                                       engine::DelayTime::create(kImpactSeconds),
                                       engine::CallFunc::create([this] { disAppear(); })));
}

void BulletSprite::impact()
{
    // What it trailed in flight (a rocket's flame) ends with the flight.
    removeAllChildren();
    if (engine::Animation* animation = impactAnimation()) {
        animation->setRestoreOriginalFrame(true);
        runAction(engine::Animate::create(animation));
    }
}

void BulletSprite::disAppear()
{
    if (_gone)
        return;
    _gone = true;
    if (_gameLayer) {
        if (Player* player = _gameLayer->getUserPlayer())
            player->setUserIsFire(false);
    }
    unschedule(&BulletSprite::bulletRun);
    // The parent may hold the last reference, and this may run inside the
    // bullet's own timer or action: keep it alive until the frame ends.
    retain();
    autorelease();
    removeFromParent();
}

#include "actors/BoxSprite.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "app/SoundManager.h"
#include "engine/actions/CallbackActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace {

constexpr const char* kBrokenPicture = "brokenBox.png";
// The ground test looks under the box's middle and this far either side.
constexpr float kGroundProbeSpread = 15.0f;
// Only the feet touch a box: the lowest points of a body box.
constexpr float kFeetHeight = 10.0f;
// An enemy's feet start this far in from its left edge.
constexpr float kEnemyFeetInset = 40.0f;

} // namespace

bool BoxSprite::init()
{
    if (!Node::init()) return false;
    _used = false;
    _existSeconds = 0;
    return true;
}

void BoxSprite::setBoxData(const char* image, SceneLayer* sceneLayer)
{
    _fallSpeed = 0;
    _imageName = image;
    _sceneLayer = sceneLayer;
}

void BoxSprite::showBox()
{
    if (!_imageName || !_sceneLayer) {
        engine::logError("BoxSprite: showBox before setBoxData; the box stays hidden");
        return;
    }
    if (_sprite) return;  // shown already: one picture, one set of timers
    _sprite = engine::Sprite::create(_imageName);
    if (!_sprite) {
        // The box still falls and can be picked up; only its picture is lost.
        engine::logError("BoxSprite: cannot load the box picture %s", _imageName);
        _sprite = engine::Sprite::create();
    }
    _sprite->setAnchorPoint(engine::Vec2(0, 0));
    _sprite->setScale(kPictureScale);
    _sprite->setPosition(engine::Vec2(0, 0));
    addChild(_sprite);
    setContentSize(_sprite->getContentSize());
    scheduleUpdate();
    schedule(&BoxSprite::boxExistUpdate, 1.0f);
}

void BoxSprite::update(float)
{
    // The touch test runs on resting frames too: a box lying flush on a
    // platform must still be picked up by a player walking into it.
    if (checkCollision(_fallSpeed)) {
        _fallSpeed = 0;
    } else {
        setPositionY(getPositionY() + static_cast<float>(_fallSpeed));
        _fallSpeed = _fallSpeed < kFallFloor + 1 ? kFallFloor : _fallSpeed - 1;
    }
    checkCollision();
}

bool BoxSprite::checkCollision(int dy) const
{
    if (!_sceneLayer) return false;
    const engine::Vec2 position = getPosition();
    const float middle = position.x + getContentSize().width * 0.5f;
    const float y = position.y + static_cast<float>(dy);
    for (float x : {middle, middle + kGroundProbeSpread, middle - kGroundProbeSpread}) {
        const int gid = _sceneLayer->tileIDFromPosition(engine::Vec2(x, y));
        if (gid <= 0) continue;
        const std::string value = _sceneLayer->collisionValueOfGid(gid);
        if (value == "1" || value == "2") return true;
    }
    return false;
}

void BoxSprite::checkCollision()
{
    if (_used || !_sceneLayer) return;
    const engine::Rect box(getPosition(), getContentSize());

    if (_sceneLayer->getUserPlayer()) {
        engine::Rect feet = _sceneLayer->getUserRect();
        feet.size.height = kFeetHeight;
        if (box.intersectsRect(feet)) {
            _used = true;
            _sceneLayer->getUserPlayer()->resetBulletNum();
            SoundManager::sharedSoundManager()->playMyEffect(kPickupEffect);
            disappear(this, nullptr);
            return;
        }
    }

    engine::Array* enemies = _sceneLayer->getEnemies();
    if (!enemies) return;
    for (engine::Ref* object : *enemies) {
        auto* enemy = dynamic_cast<Enemy*>(object);
        if (!enemy || !enemy->getEnemyIsLive()) continue;
        const engine::Size size = enemy->getEnemySize();
        const engine::Rect feet(enemy->getPositionX() + kEnemyFeetInset, enemy->getPositionY(),
                                size.width - kEnemyFeetInset, kFeetHeight);
        if (box.intersectsRect(feet)) {
            // One smash is enough; a second enemy on the same frame would
            // only start the same sequence over.
            _used = true;
            excute();
            return;
        }
    }
}

void BoxSprite::excute()
{
    if (!_sprite) {
        disappear(this, nullptr);
        return;
    }
    _sprite->runAction(engine::Sequence::create(
        engine::CallFuncND::create([this](engine::Node* node, void* data) { destroy(node, data); }, nullptr),
        engine::DelayTime::create(kSmashSeconds),
        engine::CallFuncND::create([this](engine::Node* node, void* data) { disappear(node, data); }, nullptr)));
}

void BoxSprite::destroy(engine::Node*, void*)
{
    if (!_sprite) return;
    if (engine::Texture2D* texture = engine::TextureCache::shared().addImage(kBrokenPicture)) {
        _sprite->setTexture(texture);
    } else {
        engine::logError("BoxSprite: cannot load the broken box picture %s", kBrokenPicture);
    }
}

void BoxSprite::disappear(engine::Node*, void*)
{
    stopSchedules();
    // Removal from the map may drop the last reference while one of our
    // own callbacks is still on the stack.
    engine::RefPtr<BoxSprite> keepAlive(this);
    if (_sceneLayer && _sceneLayer->getSupplyBox() == this) {
        _sceneLayer->disappearBox();
    } else {
        // A box the stage layer has already let go of only leaves the map.
        removeFromParent();
    }
}

void BoxSprite::boxExistUpdate(float)
{
    const int before = _existSeconds;
    _existSeconds += 1;
    if (before != kLifeSeconds - 1) return;
    engine::RefPtr<BoxSprite> keepAlive(this);
    stopSchedules();
    disappear(this, nullptr);
    _existSeconds = 0;
}

void BoxSprite::stopSchedules()
{
    unscheduleUpdate();
    unschedule(&BoxSprite::boxExistUpdate);
}

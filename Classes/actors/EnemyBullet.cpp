/*
 * Makes a shooter's bullet, hangs it in the stage's tile map and moves it along x each frame until
 * it hits the player or passes the edge of the map. The factory fixes speed and mirroring from the
 * shooter's facing, but the bullet stands still until the caller starts the flight. Each frame
 * tests the edge, moves, then tests the player, and both ways out share one removal.
 */
#include "actors/EnemyBullet.h"

#include "RHGameLayer/SceneLayer.h"
#include "actors/Player.h"
#include "data/EnemyData.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <new>

const char* EnemyBullet::pictureForEnemy(int enemyId)
{
    switch (enemyId) {
    case 50:
        return "nvbullet.png";
    case 51:
    case 52:
        return "bullet.png";
    default:
        return "";
    }
}

EnemyBullet* EnemyBullet::createBulletSprite(EnemyData* data, const engine::Vec2& point, int act, SceneLayer* layer,
                                             int z)
{
    if (!data)
        return nullptr;
    const std::string picture = pictureForEnemy(data->getEnemyId());
    if (picture.empty())
        return nullptr;
    auto* bullet = new (std::nothrow) EnemyBullet();
    if (!bullet)
        return nullptr;
    // A missing picture still gives a bullet (of no size) so that a battle
    // plays on without its pictures; the texture cache names the file.
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(picture);
    const bool ready = texture
        ? bullet->initWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()), false)
        : bullet->init();
    if (!ready) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    bullet->setPictureName(picture);
    bullet->_gameLayer = layer;
    bullet->_myEnemyData = data;
    bullet->_myAct = act;
    // The picture is mirrored for flight to the right. Any other act leaves the speed at 0.
    if (act == ACTION_LEFT) {
        bullet->_bulletSpeed = -kFlightSpeed;
        bullet->setScaleX(1);
    } else if (act == ACTION_RIGHT) {
        bullet->_bulletSpeed = kFlightSpeed;
        bullet->setScaleX(-1);
    }
    bullet->setPosition(point);
    if (layer && layer->getTiledMap())
        layer->getTiledMap()->addChild(bullet, z + kMapTagOffset, z + kMapTagOffset);
    return bullet;
}

void EnemyBullet::startFlight()
{
    schedule(&EnemyBullet::bulletRun);
}

void EnemyBullet::bulletRun(float)
{
    const float width = getContentSize().width;
    const float mapWidth = _gameLayer ? _gameLayer->tiledMapSize().width : 0;
    float x = getPosition().x;
    // The margin is one bullet width. On a map 2000 wide, a bullet 20 wide at 2010 still moves to
    // 2035, and the next frame removes it.
    if (x < -width || x > mapWidth + width) {
        leave();
        return;
    }
    x += static_cast<float>(_bulletSpeed);
    setPositionX(x);

    Player* player = _gameLayer ? _gameLayer->getUserPlayer() : nullptr;
    if (!player || !_myEnemyData)
        return;
    const engine::Size& size = getContentSize();
    // The bullet's box is centred on its new position, while the player's box starts at his
    // position as its lower left corner.
    const engine::Rect box(x - size.width * 0.5f, getPosition().y - size.height * 0.5f, size.width, size.height);
    const engine::Rect playerBox(player->getPosition(), player->getContentSize());
    if (!box.intersectsRect(playerBox))
        return;
    if (_myAct == ACTION_LEFT)
        player->npcHurt(-_myEnemyData->getAttackDamage());
    else if (_myAct == ACTION_RIGHT)
        player->npcHurt(_myEnemyData->getAttackDamage());
    else
        return;
    leave();
}

void EnemyBullet::leave()
{
    // Removal from the map may drop the last reference while bulletRun is still running on this
    // object; retain and autorelease keep it until the pool is drained.
    unschedule(&EnemyBullet::bulletRun);
    retain();
    autorelease();
    removeFromParent();
}

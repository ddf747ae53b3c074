#pragma once
// The bullet of the enemy shooters (enemy ids 50 to 52): it flies along x
// and pushes the player by the shooter's attack damage on contact, toward
// the bullet's direction. It does not go through the stage layer's hurt
// relay, so it gives the player no skill energy.
#include "actors/ActorTypes.h"
#include "engine/nodes/Sprite.h"

class EnemyData;
class SceneLayer;

class EnemyBullet : public engine::Sprite {
public:
    static constexpr int kFlightSpeed = 25;
    static constexpr int kMapTagOffset = 30;

    // Creates, places and adds the bullet to the stage's tile map (z-order
    // and tag z + 30); null for a shooter id outside 50 to 52. The shooter
    // starts its flight (schedule(&EnemyBullet::bulletRun) or startFlight()).
    static EnemyBullet* createBulletSprite(EnemyData* data, const engine::Vec2& point, int act,
                                           SceneLayer* layer, int z);
    // The picture of a shooter's bullet; empty for other enemies.
    static const char* pictureForEnemy(int enemyId);
    const char* getKindName() const override { return "EnemyBullet"; }

    void startFlight();
    void bulletRun(float dt);

    void setBulletSpeed(int speed) { _bulletSpeed = speed; }
    int getBulletSpeed() const { return _bulletSpeed; }
    void setGameLayer(SceneLayer* layer) { _gameLayer = layer; }
    void setMyEnemyData(EnemyData* data) { _myEnemyData = data; }
    EnemyData* getMyEnemyData() const { return _myEnemyData; }
    void setMyAct(int act) { _myAct = act; }
    int getMyAct() const { return _myAct; }

protected:
    EnemyBullet() = default;

private:
    void leave();

    int _bulletSpeed = 0;
    SceneLayer* _gameLayer = nullptr;    // the stage layer, an ancestor while flying
    EnemyData* _myEnemyData = nullptr;   // owned by its manager
    int _myAct = ACTION_STAND;
};

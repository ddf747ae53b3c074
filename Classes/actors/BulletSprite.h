#pragma once
// A bullet of the player's guns (and of the gun-carrying enemies of mode 2):
// it flies straight along x through the stage's tile map, 25 points a frame,
// until it leaves the map or overlaps a body box. The player's bullets hurt
// the first live enemy in spawn order they overlap and show an impact; an
// enemy's bullets test only the player.
#include "actors/ActorTypes.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace engine {
class Texture2D;
}
class GunData;
class SceneLayer;

class BulletSprite : public engine::Sprite {
public:
    static constexpr int kFlightSpeed = 25;
    // A bullet whose x falls below this on the left has left the map.
    static constexpr float kLeftEdge = -10.0f;
    static constexpr int kOwnerNone = -1;
    static constexpr int kOwnerPlayer = 1;
    static constexpr int kOwnerEnemy = 2;

    // A bullet drawn with the shooter's batch texture. A missing texture
    // still gives a bullet (of no size), so a battle plays on without its
    // pictures; the texture cache has already named the missing file.
    static BulletSprite* createWithTexture(engine::Texture2D* texture);
    static BulletSprite* create(const std::string& file);
    const char* getKindName() const override { return "BulletSprite"; }

    // Prepares a bullet before the shooter adds it to the map and starts its
    // flight (schedule(&BulletSprite::bulletRun) or startFlight()).
    void setInfo(const engine::Vec2& point, float coeff, GunData* gun, int direction, int belong,
                 SceneLayer* layer, int tag, int speedY);
    void startFlight();

    // One frame of flight, then the hit test.
    void bulletRun(float dt);
    void checkBullectCollision();
    // Ends the bullet: after a hit it stops and shows the impact for 0.2 s.
    void clearBullet();
    void disAppear();

    virtual int getBulletSpeed() const { return _bulletSpeed; }
    virtual void setBulletSpeed(int speed) { _bulletSpeed = speed; }
    virtual float getBulletID() const { return _bulletID; }
    virtual void setBulletID(float id) { _bulletID = id; }
    virtual int getBulletHurt() const { return _bulletHurt; }
    virtual void setBulletHurt(int hurt) { _bulletHurt = hurt; }
    virtual float getHurtCoeff() const { return _hurtCoeff; }
    virtual void setHurtCoeff(float coeff) { _hurtCoeff = coeff; }

    void setSpeedY(int speedY) { _speedY = speedY; }
    void setGameLayer(SceneLayer* layer) { _gameLayer = layer; }
    // The direction, and with it the damage value: an enemy's bullet carries
    // the push's sign (-attack flying left, +attack flying right).
    void setUserAction(int direction);
    void setBullet(BulletSprite* bullet) { _bullet = bullet; }
    void setBelong(int belong) { _belong = belong; }

    int getSpeedY() const { return _speedY; }
    int getDirection() const { return _direction; }
    int getBelong() const { return _belong; }
    int getShotTag() const { return _shotTag; }
    GunData* getGun() const { return _gun; }
    bool getHasHit() const { return _hasHit; }
    // The box the hit test uses: the content size around the position.
    engine::Rect hitBox() const;

protected:
    BulletSprite() = default;

private:
    bool initBullet(engine::Texture2D* texture);
    // While a flight step is tested: the box where the step began.
    engine::Rect _sweptFrom;
    bool _swept = false;
    void impact();

    int _bulletSpeed = 0;
    float _bulletID = 0;
    int _bulletHurt = 0;
    float _hurtCoeff = 1.0f;
    SceneLayer* _gameLayer = nullptr;  // the stage layer, an ancestor while flying
    BulletSprite* _bullet = nullptr;   // itself
    int _direction = ACTION_STAND;
    int _belong = kOwnerNone;
    int _shotTag = 0;
    GunData* _gun = nullptr;           // owned by its manager
    int _speedY = 0;
    bool _hasHit = false;
    bool _gone = false;
};

#pragma once
// The throwable the player throws with the cast button. It flies in an arc,
// bounces on platforms and ground, detonates one second after the throw and
// half a second later hurts every listed enemy within its reach, through
// the stage layer's relay. The thrower adds it to the tile map.
//
// The node's position is the grenade's centre (the sprite's default anchor).
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

#include <string>

class Bomb;
class GunData;
class SceneLayer;

class Grenade : public engine::Sprite {
public:
    static constexpr float kPictureScale = 0.2f;
    static constexpr float kBounceSpeedKept = 0.8f;
    static constexpr float kBounceRestingSpeed = 2.15f;
    static constexpr float kFallFloor = -20.0f;
    static constexpr float kBlastDelaySeconds = 0.5f;
    static constexpr int kBlastEffect = 23;

    // A grenade with that picture; null (logged) when it cannot be loaded.
    static Grenade* create(const std::string& file);
    const char* getKindName() const override { return "Grenade"; }

    virtual SceneLayer* getSceneLayer() const { return _sceneLayer; }
    virtual void setSceneLayer(SceneLayer* sceneLayer) { _sceneLayer = sceneLayer; }
    virtual GunData* getCastData() const { return _castData.get(); }
    virtual void setCastData(GunData* castData) { _castData = castData; }

    void setSpeed(int speed) { _speed = static_cast<float>(speed); }
    float getSpeed() const { return _speed; }
    float getVy() const { return _vy; }
    int getFuse() const { return _fuse; }
    bool getExploded() const { return _exploded; }
    Bomb* getBomb() const { return _bomb; }
    engine::Sprite* getBlastSprite() const { return _blastSprite; }

    void onEnter() override;
    void refresh(float dt);
    void updateTime(float dt);
    // Detonation: the blast picture, sound and the explosion.
    void bomb();
    // The blast: hurts the enemies in reach and removes the grenade.
    void disAppear();

protected:
    Grenade() = default;

private:
    bool onPlatformOrGround() const;

    SceneLayer* _sceneLayer = nullptr;   // not owned: the grenade lives on its map
    engine::RefPtr<GunData> _castData;
    Bomb* _bomb = nullptr;               // child
    engine::Sprite* _blastSprite = nullptr;  // child
    float _speed = 0;
    float _vy = 0;
    int _gravity = 1;
    int _fuse = 0;
    bool _exploded = false;
    bool _detonating = false;
};

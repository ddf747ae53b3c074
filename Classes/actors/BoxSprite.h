#pragma once
// A supply box dropped on the stage in story mode. It falls under its own
// gravity onto a platform; the player touching it gets ammunition (or a new
// main gun), a live enemy walking into it smashes it, and untouched it goes
// away after 7 seconds. The stage layer owns the box through its tile map
// and holds at most one.
//
// The node's position is the box's lower-left corner; its content size is
// the picture's unscaled size (what the collision tests use), while the
// picture itself is drawn at scale 0.7 from the node's origin.
#include "engine/base/Create.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}
class SceneLayer;

class BoxSprite : public engine::Node {
public:
    static constexpr int kFallFloor = -10;
    static constexpr int kLifeSeconds = 7;
    static constexpr int kPickupEffect = 29;
    static constexpr float kPictureScale = 0.7f;
    static constexpr float kSmashSeconds = 0.1f;

    ENGINE_CREATE_FUNC(BoxSprite)
    const char* getKindName() const override { return "BoxSprite"; }

    // The picture name is not copied: pass a literal or text that outlives
    // the box. The stage layer is not owned either.
    void setBoxData(const char* image, SceneLayer* sceneLayer);
    // Adds the picture and starts falling and the life-time clock.
    void showBox();

    void update(float dt) override;
    void boxExistUpdate(float dt);

    // Ground below the box's middle (and 15 points either side) after a
    // vertical step of dy: a platform or ground tile of the collision layer.
    bool checkCollision(int dy) const;
    // Pick-up by the player's feet, or smash by a live enemy's feet.
    void checkCollision();
    // The smash: broken picture, then gone 0.1 s later.
    void excute();
    void disappear(engine::Node* node, void* data);
    void destroy(engine::Node* node, void* data);

    int getFallSpeed() const { return _fallSpeed; }
    int getExistSeconds() const { return _existSeconds; }
    bool getUsed() const { return _used; }
    engine::Sprite* getSprite() const { return _sprite; }

protected:
    BoxSprite() = default;
    bool init() override;

private:
    void stopSchedules();

    int _fallSpeed = 0;
    int _existSeconds = 0;
    const char* _imageName = nullptr;   // not owned
    SceneLayer* _sceneLayer = nullptr;  // not owned; the box lives on its map
    engine::Sprite* _sprite = nullptr;  // child
    bool _used = false;
};

#pragma once
// The on-screen joystick: turns the thumb's bearing from the centre into a
// movement command every frame (stand, run left or right, drop down) and
// hands it to the stage layer. There is no dead zone: the bearing alone
// decides, and the upward sector means stand.
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}
class SceneLayer;

class HRocker : public engine::LayerColor {
public:
    static constexpr int kBaseTag = 88;
    static constexpr int kDownCooldownFrames = 60;

    static HRocker* HRockerWithCenter(SceneLayer* sceneLayer, const engine::Vec2& centre, float radius,
                                      engine::Sprite* thumb, engine::Sprite* base, bool followMode, bool noRescale);
    bool initWithCenter(SceneLayer* sceneLayer, const engine::Vec2& centre, float radius, engine::Sprite* thumb,
                        engine::Sprite* base, bool followMode, bool noRescale);
    const char* getKindName() const override { return "HRocker"; }
    void onExit() override;

    // Non-zero accepts new touches; a finger already down keeps its touch.
    void setActiveTouch(int active) { _activeTouch = active != 0; }
    bool getActiveTouch() const { return _activeTouch; }

    // Compass bearing of an offset in degrees (0 up, 90 right, 180 down,
    // 270 left), exactly on an axis too; 361 for no offset at all.
    static float bearingForOffset(float dx, float dy);
    // The command a bearing gives; the down sector only when the cooldown
    // allows, which then restarts it.
    static int actionForBearing(float bearing, int& downCooldown);

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    const engine::Vec2& getCentre() const { return _centre; }
    float getRadius() const { return _radius; }
    const engine::Vec2& getTarget() const { return _target; }
    engine::Vec2 getThumbPosition() const;
    int getDirection() const { return _direction; }
    int getDownCooldown() const { return _downCooldown; }

protected:
    HRocker() = default;

private:
    engine::Vec2 _centre;
    engine::Vec2 _target;
    bool _activeTouch = false;
    float _radius = 0;
    engine::Sprite* _thumb = nullptr;  // child
    engine::Sprite* _base = nullptr;   // child, tag 88
    bool _followMode = false;
    int _direction = 0;
    int _downCooldown = kDownCooldownFrames;
    SceneLayer* _sceneLayer = nullptr;
    bool _downButtonClick = false;
};

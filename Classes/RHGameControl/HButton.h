#pragma once
// One of the four action buttons: jump (kind 0), fire (1, repeated every
// frame while held), skill (2, with the energy gauge) and throw (3). Each
// hands its command to the stage layer.
#include "engine/nodes/Layer.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
}
class SceneLayer;

class HButton : public engine::LayerColor {
public:
    static constexpr int kGaugeTag = 100;
    static constexpr int kFullHoldFrames = 600;
    static constexpr int kDrainStepFrames = 60;

    // The layer argument is not used: the stage layer is the running one.
    static HButton* createContorlMenu(engine::Node* layer, int kind, bool noRescale);
    bool initContorl(int kind, bool noRescale);
    const char* getKindName() const override { return "HButton"; }
    void onExit() override;

    void setActiveTouch(bool active) { _activeTouch = active; }
    bool getActiveTouch() const { return _activeTouch; }
    void setButtonTouch(bool touch) { _buttonTouch = touch; }
    bool getButtonTouch() const { return _buttonTouch; }
    // Animates the gauge by delta over 0.2 s, never above 100.
    void setProgressPercent(int delta);
    // Gauge to 0 at once; the skill cannot be pressed until it refills.
    void resetEnergy();
    void doAction();

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    int getKind() const { return _kind; }
    bool isPressed() const { return _pressed; }
    bool isFireHeld() const { return _fireHeld; }
    bool isDraining() const { return _draining; }
    int getFullFrames() const { return _fullFrames; }
    int getLastAction() const { return _lastAction; }
    // Where the gauge is heading, and what it shows now (0 without one).
    float getGaugeTarget() const { return _gaugeTarget; }
    float getGaugePercent() const;
    bool isReadyShown() const;
    engine::Sprite* getFace() const { return _sprite; }

protected:
    HButton() = default;

private:
    void animateGaugeTo(float target);
    void showReady(bool ready);

    int _kind = 0;
    int _drainFrames = 0;
    int _fullFrames = 0;
    bool _noRescale = true;
    bool _pressed = false;
    bool _draining = false;
    bool _fireHeld = false;
    engine::Sprite* _sprite = nullptr;       // child
    engine::Sprite* _readySprite = nullptr;  // child, kind 2
    int _lastAction = -1;
    SceneLayer* _sceneLayer = nullptr;
    engine::ProgressTimer* _gauge = nullptr; // child, kind 2
    float _gaugeTarget = 0;
    bool _activeTouch = false;
    bool _buttonTouch = false;
};

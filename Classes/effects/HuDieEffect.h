#pragma once
// The missile of the missile skill. The skill moves it; every frame after
// effectStart() it also creeps 5 points to the right and tests the live
// enemies: the first one it touches (in list order) is stunned, the missile
// hides and an explosion plays where it was. It hits at most once.
#include "engine/nodes/Sprite.h"

#include <string>

class SceneLayer;

class HuDieEffect : public engine::Sprite {
public:
    static constexpr float kCreepPerFrame = 5.0f;
    static constexpr int kExplosionTag = 666;
    static constexpr float kExplosionScale = 3.0f;

    // A missile of that picture; null (logged) when it cannot be loaded.
    static HuDieEffect* create(const std::string& file);
    const char* getKindName() const override { return "HuDieEffect"; }
    void onExit() override;

    // Starts the per-frame hit test.
    void effectStart();
    // Takes the missile off its parent.
    void effectDisappear();
    // Ends an explosion this missile spawned.
    static void baozhaEnd(engine::Node* explosion);
    void hitTest(float dt);

    // Carries the skill's damage value; the stun does not use it.
    virtual int getMoveDistance() const { return _moveDistance; }
    virtual void setMoveDistance(int distance) { _moveDistance = distance; }
    virtual SceneLayer* getGameLayer() const { return _gameLayer; }
    virtual void setGameLayer(SceneLayer* layer) { _gameLayer = layer; }

    bool getHasHit() const { return _hasHit; }
    int getVictimTag() const { return _victimTag; }

protected:
    HuDieEffect() = default;

private:
    void explode();

    bool _hasHit = false;
    int _victimTag = 0;
    int _moveDistance = 0;
    SceneLayer* _gameLayer = nullptr;  // not owned: the missile lives on its map
};

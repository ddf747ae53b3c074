#pragma once
// The short explosion shown by grenades and mines: a transparent 50 x 50
// layer that plays the blast frames once on entering the stage and then
// removes itself.
#include "engine/base/Create.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

class Bomb : public engine::LayerColor {
public:
    static constexpr float kSide = 50.0f;
    static constexpr float kLifeSeconds = 0.5f;
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr int kFrameCount = 5;

    ENGINE_CREATE_FUNC(Bomb)
    const char* getKindName() const override { return "Bomb"; }

    void onEnter() override;
    // Adds the animated picture and starts its frames.
    void bomb();

    engine::Sprite* getSprite() const { return _sprite; }

protected:
    Bomb() = default;
    bool init() override;

private:
    engine::Sprite* _sprite = nullptr;  // child
    bool _started = false;
};

#pragma once
// The aiming reticle of the precision skill, put on the target: three parts
// start at random offsets and converge (0.5 s), the reticle shakes, then
// blinks, and goes after 3.5 s in all.
#include "engine/base/Create.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

#include <array>

class JingZhunEffect : public engine::LayerColor {
public:
    static constexpr float kSide = 200;
    static constexpr float kLifetime = 3.5f;
    // Where the three parts meet in the container.
    static constexpr float kMeetX = 100;
    static constexpr float kMeetY = 100;

    ENGINE_CREATE_FUNC(JingZhunEffect)
    bool init() override;
    const char* getKindName() const override { return "JingZhunEffect"; }
    void onEnter() override;

    engine::Layer* getContainer() const { return _container; }
    const std::array<engine::Sprite*, 3>& getReticleParts() const { return _parts; }

protected:
    JingZhunEffect() = default;

private:
    void aim();
    void shake();
    void blink();

    engine::Layer* _container = nullptr;  // child
    std::array<engine::Sprite*, 3> _parts{};  // children of the container
    bool _started = false;
};

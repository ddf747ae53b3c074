#pragma once
// The first-run guide's pointer: a small looping arrow the menus put over
// the one widget the player should touch next.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class ArrowEffect : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ArrowEffect)
    bool init() override;
    const char* getKindName() const override { return "ArrowEffect"; }
    void onEnter() override;
    // Adds the arrow and starts its endless animation.
    void show();

protected:
    ArrowEffect() = default;

private:
    engine::RefPtr<engine::Sprite> _sprite;  // a child once shown
    bool _shown = false;
};

#pragma once
// The tick drawn over a claimed daily reward: it animates once and then
// stays on its last picture.
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class DuiGouEffect : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(DuiGouEffect)
    bool init() override;
    const char* getKindName() const override { return "DuiGouEffect"; }
    void onEnter() override;
    // Adds the tick and plays its animation once.
    void show();
    // Leaves the finished tick on its last picture.
    void changeTex(engine::Node* node, void* data);

protected:
    DuiGouEffect() = default;

private:
    engine::RefPtr<engine::Sprite> _sprite;  // a child once shown
    bool _shown = false;
};

#pragma once
// The flame behind a flying rocket: three frames repeating until the rocket
// that carries it is gone.
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class HuoyanEffect : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(HuoyanEffect)
    bool init() override;
    const char* getKindName() const override { return "HuoyanEffect"; }
    void onEnter() override;

protected:
    HuoyanEffect() = default;

private:
    // Null when the picture is missing: the rocket then flies without flame.
    engine::RefPtr<engine::Sprite> _sprite;
    bool _started = false;
};

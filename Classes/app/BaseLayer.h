#pragma once
// An invisible fixed-size panel: the character carousel lays its cards out
// on these, so only the 135 × 615 size matters.
#include "engine/nodes/Layer.h"

class BaseLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(BaseLayer)
    bool init() override;
    const char* getKindName() const override { return "BaseLayer"; }

protected:
    BaseLayer() = default;
};

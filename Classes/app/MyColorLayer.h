#pragma once
// The dark veil laid over the stage picture on the result screen.
#include "engine/nodes/Layer.h"

class MyColorLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(MyColorLayer)
    bool init() override;
    const char* getKindName() const override { return "MyColorLayer"; }

protected:
    MyColorLayer() = default;
};

#pragma once
// The boss warning: a faint red veil with a flashing sign and moving
// stripes, shown for two seconds; it removes itself.
#include "engine/nodes/Layer.h"

class WarningLayer : public engine::LayerColor {
public:
    static constexpr float kShowSeconds = 2.0f;

    ENGINE_CREATE_FUNC(WarningLayer)
    bool init() override;
    const char* getKindName() const override { return "WarningLayer"; }
    void onEnter() override;

protected:
    WarningLayer() = default;

private:
    bool _built = false;
};

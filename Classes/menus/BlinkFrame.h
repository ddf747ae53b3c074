#pragma once
// The shine that runs round the equipped weapon's cell in the weapon list.
#include "engine/nodes/Layer.h"

class BlinkFrame : public engine::LayerColor {
public:
    static constexpr float kWidth = 165;
    static constexpr float kHeight = 281;

    ENGINE_CREATE_FUNC(BlinkFrame)
    bool init() override;
    const char* getKindName() const override { return "BlinkFrame"; }
    void onEnter() override;
    // Adds the looping "liuguang" armature.
    void show();

protected:
    BlinkFrame() = default;

private:
    bool _shown = false;
};

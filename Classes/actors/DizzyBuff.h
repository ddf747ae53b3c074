#pragma once
// The stars circling over a stunned enemy: they spin for 4 s and then go.
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class DizzyBuff : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(DizzyBuff)
    bool init() override;
    const char* getKindName() const override { return "DizzyBuff"; }
    void onEnter() override;

protected:
    DizzyBuff() = default;

private:
    engine::RefPtr<engine::Sprite> _sprite;
    bool _started = false;
};

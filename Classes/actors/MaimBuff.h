#pragma once
// The sparks over a paralysed enemy: they play once, stay for 4 s, then go.
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class MaimBuff : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(MaimBuff)
    bool init() override;
    const char* getKindName() const override { return "MaimBuff"; }
    void onEnter() override;

protected:
    MaimBuff() = default;

private:
    engine::RefPtr<engine::Sprite> _sprite;
    bool _started = false;
};

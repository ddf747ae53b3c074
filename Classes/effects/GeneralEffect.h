#pragma once
// The flash shown when any skill is announced. The flash removes itself
// when done; the empty node stays until its parent is cleared.
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

class GeneralEffect : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(GeneralEffect)
    const char* getKindName() const override { return "GeneralEffect"; }
    void onEnter() override;
    void onExit() override;

protected:
    GeneralEffect() = default;
};

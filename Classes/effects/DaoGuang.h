#pragma once
// The blade flash of the blade rush and the leap: three pictures played
// once, then the flash removes itself (0.3 s).
#include "engine/base/Create.h"
#include "engine/nodes/Layer.h"

class DaoGuang : public engine::LayerColor {
public:
    static constexpr float kWidth = 180;
    static constexpr float kHeight = 150;
    static constexpr float kLifetime = 0.3f;

    ENGINE_CREATE_FUNC(DaoGuang)
    bool init() override;
    const char* getKindName() const override { return "DaoGuang"; }
    void onEnter() override;

protected:
    DaoGuang() = default;

private:
    bool _started = false;
};

#pragma once
// The cut on the blade-rush target: five pictures repeated for 0.5 s, then
// the effect removes itself.
#include "engine/base/Create.h"
#include "engine/nodes/Layer.h"

class QiegeEffect : public engine::LayerColor {
public:
    static constexpr float kSide = 100;
    static constexpr float kLifetime = 0.5f;

    ENGINE_CREATE_FUNC(QiegeEffect)
    bool init() override;
    const char* getKindName() const override { return "QiegeEffect"; }
    void onEnter() override;

protected:
    QiegeEffect() = default;

private:
    bool _started = false;
};

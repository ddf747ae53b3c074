#pragma once
// The "upgrade available" hint over the skill button of weapon selection:
// the looping "skill_tishi" armature in a 140 x 140 box.
#include "engine/nodes/Layer.h"

class SkillEffect : public engine::LayerColor {
public:
    static constexpr float kSize = 140;

    ENGINE_CREATE_FUNC(SkillEffect)
    bool init() override;
    const char* getKindName() const override { return "SkillEffect"; }
    void onEnter() override;
    void show();

protected:
    SkillEffect() = default;

private:
    bool _shown = false;
};

#pragma once
// A one-shot frame animation picked by kind: the air strike's bombing, the
// virus transformation, the spray and the hammer of the close-range guns.
// It hurts nothing; the caller applies any damage.
#include "engine/actions/Animation.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class GameEffect : public engine::LayerColor {
public:
    // Null for a kind without pictures (the caller then skips the effect).
    static GameEffect* createGameSkillEffectWithSkillId(int skillId, int kind);
    bool initGameSkillEffectWithSkillId(int skillId, int kind);
    const char* getKindName() const override { return "GameEffect"; }
    void onExit() override;

    // Plays once, then leaves the parent.
    void runSkillEffectAction();
    void stopSkillEffectAction();

protected:
    GameEffect() = default;

private:
    engine::Sprite* _sprite = nullptr;  // child
    engine::RefPtr<engine::Animation> _animation;
};

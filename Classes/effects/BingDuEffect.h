#pragma once
// The aura of the virus transformation: 3.0 s of aura, then 0.5 s of its
// fading away, then the effect removes itself.
#include "engine/base/Create.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

class BingDuEffect : public engine::LayerColor {
public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 300;
    static constexpr float kAuraSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    ENGINE_CREATE_FUNC(BingDuEffect)
    bool init() override;
    const char* getKindName() const override { return "BingDuEffect"; }
    void onEnter() override;

    // Kept with the effect; nothing reads it.
    virtual int getTime() const { return _time; }
    virtual void setTime(int time) { _time = time; }

    engine::Sprite* getAuraSprite() const { return _aura; }
    engine::Sprite* getFadeSprite() const { return _fade; }

protected:
    BingDuEffect() = default;

private:
    void startAura();
    void startFade();
    // Stops a sprite's frames and takes it away.
    static void dropSprite(engine::Sprite*& sprite);

    int _time = 0;
    engine::Sprite* _aura = nullptr;  // child while the aura shows
    engine::Sprite* _fade = nullptr;  // child while the fade shows
    bool _started = false;
};

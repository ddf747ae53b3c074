#pragma once
// A looping frame animation that lives for a set time (the enemies' bite).
// Set the names, frame count, duration and delay before adding it; without
// both names it shows nothing and stays.
#include "engine/actions/Animation.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

#include <string>

class CommonEffect : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(CommonEffect)
    bool init() override;
    const char* getKindName() const override { return "CommonEffect"; }
    void onEnter() override;

    void setAnimationTexName(const std::string& name) { _animationTexName = name; }
    const std::string& getAnimationTexName() const { return _animationTexName; }
    void setSpriteTexName(const std::string& name) { _spriteTexName = name; }
    const std::string& getSpriteTexName() const { return _spriteTexName; }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    void setFramesCount(int count) { _framesCount = count; }
    int getFramesCount() const { return _framesCount; }
    virtual float getDelay() const { return _delay; }
    virtual void setDelay(float seconds) { _delay = seconds; }

    // Starts the endless loop on the sprite.
    void execute();
    void disAppear();
    // "<animationTexName>_0<frame>.png": frames from 10 get three digits.
    static std::string frameName(const std::string& animationTexName, int frame);

protected:
    CommonEffect() = default;

private:
    std::string _animationTexName;
    std::string _spriteTexName;
    float _duration = 0;
    int _framesCount = 0;
    float _delay = 0;
    engine::Sprite* _sprite = nullptr;  // child
    engine::RefPtr<engine::Animation> _animation;
    bool _started = false;
};

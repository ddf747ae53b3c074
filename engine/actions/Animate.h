#pragma once
// Plays a frame animation on a sprite: frame i shows from i × delay, for a
// total of frames × delay. With restore-original-frame the frame the sprite
// showed when the animation began is put back when it stops; under
// RepeatForever that is still the frame from before the first cycle.
#include "engine/actions/Action.h"

namespace engine {

class Animation;
class SpriteFrame;
class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation; an animation without frames does nothing.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    Animate* reverse() const override;
    // Logs and does nothing when the target is not a sprite.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    Animation* getAnimation() const { return _animation; }

protected:
    Animate() = default;

private:
    Animation* _animation = nullptr;     // retained
    SpriteFrame* _originalFrame = nullptr;  // retained while restoring is due
    Sprite* _sprite = nullptr;
    long _shownIndex = -1;
};

} // namespace engine

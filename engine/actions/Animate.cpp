/*
 * Turns an interval action's progress into a frame index and sets that frame on a sprite, touching
 * the sprite only when the index changes. The frame list and delay come from a retained animation,
 * which clones share. Starting saves the sprite's current frame if the animation asks for it, and
 * stopping puts it back.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation) {
        logError("Animate::create: null animation");
        return nullptr;
    }
    auto* a = new (std::nothrow) Animate();
    if (!a) {
        return nullptr;
    }
    // The duration is read once here; frames added to the animation later do not lengthen this
    // action.
    a->initWithDuration(animation->getDuration());
    animation->retain();
    a->_animation = animation;
    a->autorelease();
    return a;
}

Animate::~Animate()
{
    if (_originalFrame) {
        _originalFrame->release();
    }
    if (_animation) {
        _animation->release();
    }
}

Animate* Animate::clone() const
{
    return Animate::create(_animation);
}

Animate* Animate::reverse() const
{
    Animation* backwards = _animation->reversed();
    return backwards ? Animate::create(backwards) : nullptr;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // No frame has index -1, so the first update after a start sets one even if the sprite already
    // shows it.
    _shownIndex = -1;
    if (!_sprite) {
        logError("Animate: the target is not a sprite; nothing to animate");
        return;
    }
    // A restart under RepeatForever keeps the frame from before the first cycle.
    if (_animation->getRestoreOriginalFrame() && !_originalFrame) {
        _originalFrame = _sprite->displayFrame();
        if (_originalFrame) {
            _originalFrame->retain();
        }
    }
}

// The frame goes back before the sprite pointer is cleared. Dropping the saved frame makes a
// second stop() harmless and lets a later start save a new one.
void Animate::stop()
{
    if (_sprite && _originalFrame) {
        _sprite->setDisplayFrame(_originalFrame);
    }
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float time)
{
    const std::vector<SpriteFrame*>& frames = _animation->getFrames();
    if (!_sprite || frames.empty()) {
        return;
    }
    const float count = static_cast<float>(frames.size());
    // Frame i from i × delay on; the slack keeps float sums of frame times
    // from showing a frame one tick late.
    float slack = 0;
    if (_animation->getDelayPerUnit() > 0) {
        slack = kFrameTimeTolerance / _animation->getDelayPerUnit();
    }
    // The slack is the time tolerance expressed in frames. With 4 frames, time 0.5 gives 2 plus
    // slack, so index 2; time 1 gives at least 4, which the clamp brings back to the last index,
    // 3.
    long index = static_cast<long>(std::floor(time * count + slack));
    index = std::max(0L, std::min(index, static_cast<long>(frames.size()) - 1));
    if (index != _shownIndex) {
        _sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
        _shownIndex = index;
    }
}

} // namespace engine

/*
 * Moves a node's opacity in a straight line from its value at the start to a fixed end value.
 * FadeTo does the work in startWithTarget() and update(); the other two types only preset the end
 * value and name each other as their reverse. Each start reads the opacity afresh.
 */
#include "engine/actions/FadeActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <cmath>
#include <new>

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    auto* a = new (std::nothrow) FadeTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_toOpacity = opacity;
    a->autorelease();
    return a;
}

FadeTo* FadeTo::clone() const
{
    return FadeTo::create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
    logError("FadeTo::reverse: a fade to a value has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so the fade continues from whatever earlier actions
    // left. The target must not be null.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time)
{
    if (_target) {
        // From 255 to 0 at time 0.25 this gives 191.25, which rounds to 191. Progress between 0
        // and 1 keeps the value between both ends, so the cast cannot wrap.
        const float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * time;
        _target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

FadeIn* FadeIn::create(float duration)
{
    auto* a = new (std::nothrow) FadeIn();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_toOpacity = 255;
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const
{
    return FadeIn::create(_duration);
}

// Returns the common base because a FadeOut is not a FadeIn.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration)
{
    auto* a = new (std::nothrow) FadeOut();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_toOpacity = 0;
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const
{
    return FadeOut::create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

} // namespace engine

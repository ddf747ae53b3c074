/*
 * Drives a node's visibility flag, toggling it across a duration or setting it once. Blink saves
 * the flag in startWithTarget, works out each state from the elapsed fraction alone, and puts the
 * saved flag back at the end or on stop. Show and Hide write a fixed value and create one another
 * as their reverse.
 */
#include "engine/actions/VisibilityActions.h"

#include "engine/nodes/Node.h"

#include <cmath>
#include <new>

namespace engine {

Blink* Blink::create(float duration, int blinks)
{
    auto* a = new (std::nothrow) Blink();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    // At least one cycle, since update divides by this count.
    a->_blinks = blinks > 0 ? blinks : 1;
    a->autorelease();
    return a;
}

Blink* Blink::clone() const
{
    return Blink::create(_duration, _blinks);
}

Blink* Blink::reverse() const
{
    return clone();
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float time)
{
    if (!_target) {
        return;
    }
    // Handled apart: with a slice of 0.5 the remainder at time 1 is 0, which would read as hidden.
    if (time >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each cycle: hidden for its first half, shown for the second.
    const float slice = 1.0f / static_cast<float>(_blinks);
    // With 2 blinks a slice is 0.5: time 0.6 leaves 0.1, below 0.25, so hidden; time 0.8 leaves
    // 0.3, so shown.
    const float within = std::fmod(time, slice);
    _target->setVisible(within > slice / 2);
}

// A blink cut off in a hidden half would otherwise leave the node invisible.
void Blink::stop()
{
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

Show* Show::create()
{
    auto* a = new (std::nothrow) Show();
    if (a) {
        a->autorelease();
    }
    return a;
}

Show* Show::clone() const
{
    return Show::create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create()
{
    auto* a = new (std::nothrow) Hide();
    if (a) {
        a->autorelease();
    }
    return a;
}

Hide* Hide::clone() const
{
    return Hide::create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (_target) {
        _target->setVisible(false);
    }
}

} // namespace engine

/*
 * Drives a node's percentage in a straight line between two values. Starting finds the percentage
 * interface on the target, and each update then writes a value through it; the variant with only
 * an end value reads its beginning from the node at each start and shares the update.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/actions/PercentageNode.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <new>

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    auto* a = new (std::nothrow) ProgressFromTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_from = fromPercentage;
    a->_to = toPercentage;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return ProgressFromTo::create(_duration, _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return ProgressFromTo::create(_duration, _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The cast is checked at run time; a null result is kept, and update then leaves the node
    // alone.
    _percentageTarget = dynamic_cast<PercentageNode*>(target);
    if (!_percentageTarget) {
        logError("ProgressFromTo: the target shows no percentage; nothing to do");
    }
}

void ProgressFromTo::update(float time)
{
    // From 20 to 80 at time 0.25 this sets 35.
    if (_percentageTarget && _target) {
        _percentageTarget->setPercentage(_from + (_to - _from) * time);
    }
}

ProgressTo* ProgressTo::create(float duration, float toPercentage)
{
    auto* a = new (std::nothrow) ProgressTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_to = toPercentage;
    a->autorelease();
    return a;
}

ProgressTo* ProgressTo::clone() const
{
    return ProgressTo::create(_duration, _to);
}

ProgressTo* ProgressTo::reverse() const
{
    logError("ProgressTo::reverse: a progress to a value has no reverse");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target)
{
    // The base call must come first, as it sets the pointer that is read here.
    ProgressFromTo::startWithTarget(target);
    if (_percentageTarget) {
        _from = _percentageTarget->getPercentage();
    }
}

} // namespace engine

/*
 * Changes a node's horizontal and vertical scale linearly. Starting stores the current scales and
 * their difference to the final ones, and update computes both axes from those stored values
 * without reading the node's scale back. Scaling by factors works out the difference in its own
 * way at start and inherits the update.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <new>

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* a = new (std::nothrow) ScaleTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_endScaleX = scaleX;
    a->_endScaleY = scaleY;
    a->autorelease();
    return a;
}

ScaleTo* ScaleTo::clone() const
{
    return ScaleTo::create(_duration, _endScaleX, _endScaleY);
}

ScaleTo* ScaleTo::reverse() const
{
    logError("ScaleTo::reverse: a scale to a value has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float time)
{
    if (_target) {
        _target->setScaleX(_startScaleX + _deltaX * time);
        _target->setScaleY(_startScaleY + _deltaY * time);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* a = new (std::nothrow) ScaleBy();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_endScaleX = scaleX;
    a->_endScaleY = scaleY;
    a->autorelease();
    return a;
}

ScaleBy* ScaleBy::clone() const
{
    return ScaleBy::create(_duration, _endScaleX, _endScaleY);
}

ScaleBy* ScaleBy::reverse() const
{
    // Each reversed factor is the reciprocal, 4 becoming 0.25, and 0 has none.
    if (_endScaleX == 0 || _endScaleY == 0) {
        logError("ScaleBy::reverse: a scale by 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(_duration, 1 / _endScaleX, 1 / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // Goes straight to ActionInterval because ScaleTo's start would take the factors for final
    // scales.
    ActionInterval::startWithTarget(target);
    // Here the end values hold the factors.
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    // A start scale of 2 with factor 3 gives 6 - 2 = 4, so the node ends at 6.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

} // namespace engine

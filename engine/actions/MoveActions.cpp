/*
 * Moves a node over time along a straight line, a series of hops or a cubic curve. Each start
 * records the node's position twice, as the base of the motion and as the last position written.
 * After that, each update turns the time fraction into an offset from the base and hands it to one
 * shared helper, which writes the node's position. The variants that head for a point keep that
 * point, turn it into a relative offset at every start and then reuse the relative update.
 */
#include "engine/actions/MoveActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <cmath>
#include <new>

namespace engine {

namespace {
// Moves the node to `start + offset`, first shifting `start` by whatever
// moved the node since our previous step, so other movers add up with us.
void stackedMove(Node* target, Vec2& start, Vec2& previous, const Vec2& offset)
{
    // Say start is (0, 0), we last wrote (10, 0) and another action then pushed the node to (10,
    // 5). The difference (0, 5) goes into start, so an offset of (20, 0) now puts the node at (20,
    // 5) and keeps the push.
    const Vec2 current = target->getPosition();
    start += current - previous;
    const Vec2 next = start + offset;
    target->setPosition(next);
    // This must be the position just written: the next call takes any difference from it as
    // someone else's movement.
    previous = next;
}

float bezierAt(float a, float b, float c, float d, float t)
{
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

// ---- move ---------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new (std::nothrow) MoveBy();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_delta = delta;
    a->autorelease();
    return a;
}

MoveBy* MoveBy::clone() const
{
    return MoveBy::create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float time)
{
    if (_target) {
        stackedMove(_target, _startPosition, _previousPosition, _delta * time);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new (std::nothrow) MoveTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_endPosition = position;
    a->autorelease();
    return a;
}

MoveTo* MoveTo::clone() const
{
    return MoveTo::create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const
{
    logError("MoveTo::reverse: a move to a point has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Worked out once per start: from (30, 0) to (100, 0) the change is (70, 0). If another mover
    // adds (5, 0) meanwhile, the node ends at (105, 0), not at the stored point.
    _delta = _endPosition - target->getPosition();
}

// ---- jump ---------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* a = new (std::nothrow) JumpBy();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_height = height;
    // Zero or a negative count still gives one arc.
    a->_jumps = jumps > 0 ? jumps : 1;
    a->autorelease();
    return a;
}

JumpBy* JumpBy::clone() const
{
    return JumpBy::create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void JumpBy::update(float time)
{
    if (!_target) {
        return;
    }
    // Progress within the current arc, from 0 up to 1. With 2 jumps, time 0.25 gives phase 0.5 and
    // 4 * 0.5 * 0.5 = 1, the full height; time 0.5 gives phase 0, the end of the first arc.
    const float phase = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    // Back on the ground exactly at the end of every arc, the last included.
    const float arc = time >= 1 ? 0 : _height * 4 * phase * (1 - phase);
    stackedMove(_target, _startPosition, _previousPosition, Vec2(_delta.x * time, arc + _delta.y * time));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* a = new (std::nothrow) JumpTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_endPosition = position;
    a->_height = height;
    a->_jumps = jumps > 0 ? jumps : 1;
    a->autorelease();
    return a;
}

JumpTo* JumpTo::clone() const
{
    return JumpTo::create(_duration, _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const
{
    logError("JumpTo::reverse: a jump to a point has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    _delta = _endPosition - target->getPosition();
}

// ---- Bézier -------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    auto* a = new (std::nothrow) BezierBy();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_config = config;
    a->autorelease();
    return a;
}

BezierBy* BezierBy::clone() const
{
    return BezierBy::create(_duration, _config);
}

BezierBy* BezierBy::reverse() const
{
    // The same curve walked backwards, relative to where it ended.
    BezierConfig r;
    // The control points swap because the curve runs the other way, and subtracting the old end
    // makes them relative to the new start. Points (10, 50), (90, 50) and end (100, 0) become
    // (-10, 50), (-90, 50) and (-100, 0).
    r.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    r.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    r.endPosition = -_config.endPosition;
    return BezierBy::create(_duration, r);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void BezierBy::update(float time)
{
    if (!_target) {
        return;
    }
    const Vec2 offset(bezierAt(0, _config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, time),
                      bezierAt(0, _config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, time));
    stackedMove(_target, _startPosition, _previousPosition, offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    auto* a = new (std::nothrow) BezierTo();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->_toConfig = config;
    a->autorelease();
    return a;
}

BezierTo* BezierTo::clone() const
{
    return BezierTo::create(_duration, _toConfig);
}

BezierTo* BezierTo::reverse() const
{
    logError("BezierTo::reverse: a Bézier to a point has no reverse");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    const Vec2 start = target->getPosition();
    // The absolute points stay untouched in _toConfig, so a restart from another position, or a
    // clone, works the relative ones out afresh.
    _config.controlPoint1 = _toConfig.controlPoint1 - start;
    _config.controlPoint2 = _toConfig.controlPoint2 - start;
    _config.endPosition = _toConfig.endPosition - start;
}

} // namespace engine

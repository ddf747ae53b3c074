#include "engine/actions/Action.h"

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

Action* Action::reverse() const
{
    logError("Action::reverse: this action has no reverse");
    return nullptr;
}

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _target = target;
    _originalTarget = target;
    _stopPending = false;
}

void Action::stop()
{
    _target = nullptr;
}

void Action::step(float) {}
void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    logError("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

// ---- interval ------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration)
{
    // Zero is allowed: such an action completes on its first step, like an
    // instant one (a zero-length tint is an instant colour set).
    _duration = duration > 0 ? duration : 0;
    return true;
}

bool ActionInterval::isDone() const
{
    return _elapsed + kFrameTimeTolerance >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // Within the frame-time slack the action counts as complete, so it lands
    // exactly on its end state.
    float t = isDone() ? 1.0f : _elapsed / _duration;
    update(std::max(0.0f, std::min(1.0f, t)));
}

ActionInterval* ActionInterval::reverse() const
{
    logError("ActionInterval::reverse: this action has no reverse");
    return nullptr;
}

// ---- instant -------------------------------------------------------------------

void ActionInstant::step(float)
{
    update(1);
}

ActionInstant* ActionInstant::reverse() const
{
    logError("ActionInstant::reverse: this action has no reverse");
    return nullptr;
}

} // namespace engine

/*
 * Waits, chains, overlaps and repeats other actions. Lists are folded into nested pairs, so a
 * sequence or spawn has to deal with just two children. A parent retains its children and releases
 * them in its destructor, starts them on its own target, and translates its own time fraction into
 * theirs in update; the endless repeat instead passes frame time on through step. Children hold
 * running state, so a child is started before it gets updates, and cloning a parent clones its
 * children too.
 */
#include "engine/actions/TimingActions.h"

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {
// Stands in for the missing half of a one-action sequence.
class NoAction : public ActionInstant {
public:
    static NoAction* create()
    {
        auto* a = new (std::nothrow) NoAction();
        if (a) {
            a->autorelease();
        }
        return a;
    }
    NoAction* clone() const override { return create(); }
    // Returns an object rather than null, since a null half would make the reverse of the whole
    // pair null.
    NoAction* reverse() const override { return create(); }
};

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions, const char* who)
{
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (a) {
            kept.push_back(a);
        } else {
            logError("%s: null action in the list, skipped", who);
        }
    }
    return kept;
}

// A list of actions as pairs nested from the left, ((a, b), c) …; a single
// action is paired with one that does nothing.
template <class Pair>
Pair* nestFromTheLeft(const std::vector<FiniteTimeAction*>& list, const char* what)
{
    std::vector<FiniteTimeAction*> actions = withoutNulls(list, what);
    if (actions.empty()) {
        logError("%s: no actions", what);
        return nullptr;
    }
    if (actions.size() == 1) {
        return Pair::createWithTwoActions(actions[0], NoAction::create());
    }
    FiniteTimeAction* nested = actions[0];
    // Stops before the last action, which the final return adds. For a, b, c, d the loop builds
    // ((a, b), c); for two actions it does not run.
    for (std::size_t i = 1; i + 1 < actions.size(); ++i) {
        nested = Pair::createWithTwoActions(nested, actions[i]);
        if (!nested) {
            return nullptr;
        }
    }
    return Pair::createWithTwoActions(nested, actions.back());
}
} // namespace

// ---- delay ----------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    auto* a = new (std::nothrow) DelayTime();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const
{
    return DelayTime::create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return clone();
}

// Waiting needs no work per step: the duration alone holds up what follows.
void DelayTime::update(float) {}

// ---- sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list)
{
    return nestFromTheLeft<Sequence>(list, "Sequence::create");
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    // initWithTwoActions uses both pointers unchecked, so null has to be caught here.
    if (!one || !two) {
        logError("Sequence::createWithTwoActions: null action");
        return nullptr;
    }
    auto* a = new (std::nothrow) Sequence();
    if (!a) {
        return nullptr;
    }
    a->initWithTwoActions(one, two);
    a->autorelease();
    return a;
}

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    initWithDuration(one->getDuration() + two->getDuration());
    // Actions made by the create functions here are autoreleased, so the pair needs its own
    // references; the destructor gives them back.
    one->retain();
    two->retain();
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* a : _actions) {
        if (a) {
            a->release();
        }
    }
}

Sequence* Sequence::clone() const
{
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const
{
    // The order turns around as well: a then b becomes reversed b, then reversed a. One child
    // without a reverse, such as a MoveTo, makes the result null.
    FiniteTimeAction* second = _actions[1]->reverse();
    FiniteTimeAction* first = _actions[0]->reverse();
    if (!first || !second) {
        return nullptr;
    }
    return createWithTwoActions(second, first);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Share of the total time that belongs to the first action: 1 s followed by 3 s gives 0.25.
    // With no duration at all it is 0, and the first update runs the first action in full and goes
    // on to the second.
    _split = _duration > 0 ? _actions[0]->getDuration() / _duration : 0;
    // -1 means that neither child has been started in this run.
    _last = -1;
}

void Sequence::stop()
{
    // Only the child updated last can still be running; update stops the other one when it
    // switches.
    if (_last >= 0) {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float time)
{
    int found = 0;
    float localTime = 0;
    // The same slack as at the end of an action: a sum of frame times that
    // falls just short of the first action's duration (60 × 1/60.f) must
    // still hand over on that frame, not one tick late.
    const float slack = _duration > 0 ? kFrameTimeTolerance / _duration : 0;
    if (time + slack < _split) {
        found = 0;
        localTime = _split > 0 ? time / _split : 1;
    } else {
        found = 1;
        // With a split of 0.25, time 0.5 gives (0.5 - 0.25) / 0.75, a third of the second action.
        // A split of 1 means the second action takes no time, and 1 - _split would be a division
        // by zero.
        localTime = _split >= 1 ? 1 : (time - _split) / (1 - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action's whole span passed within one step.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1);
            _actions[0]->stop();
        } else if (_last == 0) {
            // Bring the first action to its exact end before stopping it, as its last step may
            // have fallen short.
            _actions[0]->update(1);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Going backwards (a reversed parent): undo the second action.
        _actions[1]->update(0);
        _actions[1]->stop();
    }

    // An instant action that already ran must not run again.
    if (found == _last && _actions[found]->isDone()) {
        return;
    }
    // A child starts only when its turn comes, so a second action that reads the node at start,
    // such as MoveTo, sees what the first one left behind.
    if (found != _last) {
        _actions[found]->startWithTarget(_target);
    }
    // The slack can select the second action while time is still just under _split, which makes
    // localTime slightly negative; the clamp turns that into 0.
    _actions[found]->update(std::min(1.0f, std::max(0.0f, localTime)));
    _last = found;
}

// ---- spawn ----------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list)
{
    return nestFromTheLeft<Spawn>(list, "Spawn::create");
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    if (!one || !two) {
        logError("Spawn::createWithTwoActions: null action");
        return nullptr;
    }
    auto* a = new (std::nothrow) Spawn();
    if (!a) {
        return nullptr;
    }
    a->initWithTwoActions(one, two);
    a->autorelease();
    return a;
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    // Lengths of 1 s and 3 s make the first a sequence of itself and a 2 s delay. Equal lengths
    // need no wrapper.
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    // The shorter one waits out the rest, so both see time in the same span
    // and instant ones run exactly once.
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    }
    one->retain();
    two->retain();
    _one = one;
    _two = two;
    return true;
}

Spawn::~Spawn()
{
    if (_one) {
        _one->release();
    }
    if (_two) {
        _two->release();
    }
}

Spawn* Spawn::clone() const
{
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const
{
    // The padding is reversed too, so a shorter action that began together with the longer one now
    // waits first and ends together with it.
    FiniteTimeAction* one = _one->reverse();
    FiniteTimeAction* two = _two->reverse();
    if (!one || !two) {
        return nullptr;
    }
    return createWithTwoActions(one, two);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop()
{
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float time)
{
    _one->update(time);
    _two->update(time);
}

// ---- repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        logError("Repeat::create: null action");
        return nullptr;
    }
    auto* a = new (std::nothrow) Repeat();
    if (!a) {
        return nullptr;
    }
    const unsigned count = times > 0 ? times : 1;
    a->initWithDuration(action->getDuration() * static_cast<float>(count));
    action->retain();
    a->_inner = action;
    a->_times = count;
    a->autorelease();
    return a;
}

Repeat::~Repeat()
{
    if (_inner) {
        _inner->release();
    }
}

Repeat* Repeat::clone() const
{
    return Repeat::create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? Repeat::create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _inner->startWithTarget(target);
}

void Repeat::stop()
{
    // After the last cycle, update has already stopped the inner action.
    if (_completed < _times) {
        _inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const
{
    // Checking the count lets the action end as soon as the last cycle is counted, even if the
    // slack counted it a moment early.
    return _completed >= _times || ActionInterval::isDone();
}

void Repeat::update(float time)
{
    const float scaled = time * static_cast<float>(_times);
    // A cycle that ends within the frame-time slack counts as ended.
    const float slack = _duration > 0 ? kFrameTimeTolerance * static_cast<float>(_times) / _duration : 0;
    // With 3 runs, a jump from time 0.2 to 0.9 gives scaled 2.7 and reached 2: the loop finishes
    // two runs in this step and the third gets 0.7.
    const unsigned reached = std::min(_times, static_cast<unsigned>(std::floor(scaled + slack)));
    while (_completed < reached) {
        _inner->update(1);
        _inner->stop();
        ++_completed;
        if (_completed < _times) {
            _inner->startWithTarget(_target);
        }
    }
    if (_completed < _times) {
        // The difference is negative when the slack has counted a run whose end scaled has not
        // quite reached, hence the lower limit of 0.
        _inner->update(std::max(0.0f, scaled - static_cast<float>(_completed)));
    }
}

// ---- repeat forever ---------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        logError("RepeatForever::create: null action");
        return nullptr;
    }
    auto* a = new (std::nothrow) RepeatForever();
    if (!a) {
        return nullptr;
    }
    a->initWithDuration(action->getDuration());
    action->retain();
    a->_inner = action;
    a->autorelease();
    return a;
}

RepeatForever::~RepeatForever()
{
    if (_inner) {
        _inner->release();
    }
}

RepeatForever* RepeatForever::clone() const
{
    return RepeatForever::create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* inner = _inner->reverse();
    return inner ? RepeatForever::create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    _inner->step(dt);
    // The step may have led to this action's removal, so the target and a pending stop are tested
    // after it, before a new cycle starts.
    if (_inner->isDone() && _target && !isStopPending()) {
        // Carry the overshoot into the next cycle, which starts at its
        // beginning (its first step reads elapsed 0).
        const float overshoot = std::max(0.0f, _inner->getElapsed() - _inner->getDuration());
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0) {
            return;  // a zero-length cycle runs once per step, not twice
        }
        // The zero step uses up that first step, so the overshoot that follows counts. A 1 s cycle
        // that reached 1.03 s starts the next one 0.03 s in.
        _inner->step(0);
        if (overshoot > 0) {
            _inner->step(overshoot);
        }
    }
}

} // namespace engine

#pragma once
// The base of every timed action, and the two families below it: interval
// actions that run over a duration, and instant actions.
//
// A node runs an action through the shared ActionManager, which calls
// startWithTarget() when it is added and step(dt) once per tick, starting on
// the tick after it was added (the first step sees elapsed time 0). When
// isDone() turns true the manager calls stop() and drops the action.
// clone() and reverse() hand out new autoreleased actions that have not
// started; reverse() is null (with a log line) where it has no meaning.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    virtual bool isDone() const;
    // Remembers the target; does not retain it (the manager holds the node
    // while it steps its actions).
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; forgets the target.
    virtual void stop();
    // dt: seconds since the previous step.
    virtual void step(float dt);
    // time: progress from 0 to 1.
    virtual void update(float time);

    // The node the action acts on (null once stopped) and the node it was
    // started on.
    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // Set by the manager when the action is removed inside its own step: the
    // step runs to its end, but a repeat must not begin another cycle on a
    // node that has just been let go. Cleared when the action starts.
    bool isStopPending() const { return _stopPending; }
    void setStopPending(bool pending) { _stopPending = pending; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
    bool _stopPending = false;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float _duration = 0;
};

// Runs update(t) with t = elapsed / duration, clamped to 1. The first step
// after start reads elapsed 0; each later step adds its dt.
class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return _elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;
    // Negative durations count as 0: done on the first step.
    bool initWithDuration(float duration);

    float _elapsed = 0;
    bool _firstTick = true;
};

// Does its work in one step (update(1)). Always reports done, so a
// sequence runs it once when its time comes and the manager drops it after
// its single step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
};

} // namespace engine

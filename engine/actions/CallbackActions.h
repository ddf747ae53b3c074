#pragma once
// Call-backs as instant actions, run once when their turn comes in a
// sequence. The callable may act on any object, not only the node running
// the action (a step can be run on a node other than the one it is about, so
// that the latter stopping its actions does not cancel it).
#include "engine/actions/Action.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float time) override;

protected:
    CallFunc() = default;
    std::function<void()> _callback;
};

// Receives the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float time) override;

protected:
    CallFuncN() = default;
    std::function<void(Node*)> _callback;
};

// Receives the node running the action and the data given at creation.
class CallFuncND : public ActionInstant {
public:
    static CallFuncND* create(std::function<void(Node*, void*)> callback, void* data);
    CallFuncND* clone() const override;
    CallFuncND* reverse() const override;
    void update(float time) override;

protected:
    CallFuncND() = default;
    std::function<void(Node*, void*)> _callback;
    void* _data = nullptr;
};

} // namespace engine

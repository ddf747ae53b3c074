/*
 * Wraps callables as instant actions that differ only in what they pass on: nothing, the target,
 * or the target and a data pointer.
 */
#include "engine/actions/CallbackActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <new>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback)
{
    auto* a = new (std::nothrow) CallFunc();
    if (!a) {
        return nullptr;
    }
    a->_callback = std::move(callback);
    a->autorelease();
    return a;
}

CallFunc* CallFunc::clone() const
{
    // The callable is copied, so values it captured are duplicated while captured pointers still
    // lead to the same objects.
    return CallFunc::create(_callback);
}

CallFunc* CallFunc::reverse() const
{
    // A call has no opposite, so the reverse is a copy and makes the same call.
    return clone();
}

void CallFunc::update(float)
{
    // Calling an empty std::function throws, so an action made without a callable does nothing.
    if (_callback) {
        _callback();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback)
{
    auto* a = new (std::nothrow) CallFuncN();
    if (!a) {
        return nullptr;
    }
    a->_callback = std::move(callback);
    a->autorelease();
    return a;
}

CallFuncN* CallFuncN::clone() const
{
    return CallFuncN::create(_callback);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::update(float)
{
    if (_callback) {
        // Passes the current target, which setTarget() may have changed since the start.
        _callback(_target);
    }
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> callback, void* data)
{
    auto* a = new (std::nothrow) CallFuncND();
    if (!a) {
        return nullptr;
    }
    a->_callback = std::move(callback);
    // The pointer is stored as given and never freed here; clones share it, so the data must
    // outlive them all.
    a->_data = data;
    a->autorelease();
    return a;
}

CallFuncND* CallFuncND::clone() const
{
    return CallFuncND::create(_callback, _data);
}

CallFuncND* CallFuncND::reverse() const
{
    return clone();
}

void CallFuncND::update(float)
{
    if (_callback) {
        _callback(_target, _data);
    }
}

} // namespace engine

/*
 * Turns raw finger events into calls on registered handlers. The touches functions keep one Touch
 * per finger in _activeTouches and pass it to dispatch(), which walks _handlers in sorted order
 * and records in each handler which fingers it claimed. Handlers may register, unregister or start
 * another dispatch from inside a callback, so _dispatching counts the nesting depth and changes
 * made meanwhile wait in _pending. They are applied when the outermost dispatch returns.
 */
#include "engine/core/TouchDispatcher.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate)
{
    for (Handler& h : _handlers) {
        if (h.delegate == delegate && !h.removed) return &h;
    }
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::findLive(const TouchDelegate* delegate) const
{
    for (const Handler& h : _handlers) {
        if (h.delegate == delegate && !h.removed) return &h;
    }
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    if (!delegate) {
        logError("TouchDispatcher: addTargetedDelegate with a null delegate");
        return;
    }
    // A handler that is an engine object stays alive for as long as it is registered.
    RefPtr<Ref> keepAlive(dynamic_cast<Ref*>(delegate));
    // The queued change carries the reference, so an engine object added in mid-dispatch survives
    // until it is registered. A delegate that is not a Ref gives a null keepAlive, and its owner
    // must remove it before destroying it.
    if (_dispatching > 0) {
        _pending.push_back({true, delegate, std::move(keepAlive), priority, swallowsTouches});
        return;
    }
    applyAdd(delegate, std::move(keepAlive), priority, swallowsTouches);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    if (!delegate) return;
    if (_dispatching > 0) {
        // Never call it again, even later in this same dispatch; the entry
        // itself goes when the dispatch ends.
        if (Handler* h = findLive(delegate)) h->removed = true;
        // Queued even when no live entry was found, because an add of the same delegate may be
        // waiting from earlier in this dispatch. Replayed after that add, this undoes it.
        _pending.push_back({false, delegate, RefPtr<Ref>(), 0, false});
        return;
    }
    applyRemove(delegate);
}

void TouchDispatcher::removeAllDelegates()
{
    if (_dispatching > 0) {
        // Entries are marked rather than erased since dispatch() is indexing this vector. An add
        // made after this call, in the same dispatch, still takes effect.
        for (Handler& h : _handlers) {
            if (!h.removed) {
                h.removed = true;
                _pending.push_back({false, h.delegate, RefPtr<Ref>(), 0, false});
            }
        }
        // Adds queued earlier in this dispatch are dropped as well.
        _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                                      [](const PendingChange& c) { return c.add; }),
                       _pending.end());
        return;
    }
    _handlers.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const
{
    // The state once queued changes are applied.
    for (auto it = _pending.rbegin(); it != _pending.rend(); ++it) {
        // Searched from the newest change, so an add followed by a remove reports false.
        if (it->delegate == delegate) return it->add;
    }
    return findLive(delegate) != nullptr;
}

std::size_t TouchDispatcher::delegateCount() const
{
    // Counts live entries only. A queued add is left out until it is applied, so during a dispatch
    // isRegistered() can be true for a handler not counted here.
    std::size_t count = 0;
    for (const Handler& h : _handlers) {
        if (!h.removed) ++count;
    }
    return count;
}

void TouchDispatcher::applyAdd(TouchDelegate* delegate, RefPtr<Ref> keepAlive, int priority, bool swallows)
{
    // Adding a registered handler again changes its priority and swallowing but keeps its order
    // number and its claims, so a finger it holds still reaches it.
    if (Handler* existing = findLive(delegate)) {
        existing->priority = priority;
        existing->swallows = swallows;
    } else {
        Handler h;
        h.delegate = delegate;
        h.keepAlive = std::move(keepAlive);
        h.priority = priority;
        h.swallows = swallows;
        h.order = _nextOrder++;
        _handlers.push_back(std::move(h));
    }
    sortHandlers();
}

void TouchDispatcher::applyRemove(TouchDelegate* delegate)
{
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(),
                                   [delegate](const Handler& h) { return h.delegate == delegate; }),
                    _handlers.end());
}

void TouchDispatcher::sortHandlers()
{
    std::stable_sort(_handlers.begin(), _handlers.end(), [](const Handler& a, const Handler& b) {
        // Lower priority numbers come first, and among equals the latest registration does.
        // Priorities 0, 0 and 5 added in that order are called as second, first, third.
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order > b.order;
    });
}

void TouchDispatcher::applyPendingChanges()
{
    // Removed entries first, so a remove-then-add in one dispatch registers anew.
    std::vector<PendingChange> changes;
    changes.swap(_pending);
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const Handler& h) { return h.removed; }),
                    _handlers.end());
    // Replayed in the order they were made, as the last change to a delegate has to win.
    for (PendingChange& c : changes) {
        if (c.add) {
            applyAdd(c.delegate, std::move(c.keepAlive), c.priority, c.swallows);
        } else {
            applyRemove(c.delegate);
        }
    }
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch)
{
    if (!_dispatchEvents) return;
    RefPtr<Touch> touchAlive(touch);
    ++_dispatching;
    const int id = touch->getId();
    // Handlers added during the dispatch wait in _pending, so the vector keeps
    // its size and order until the outermost dispatch ends.
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        Handler& h = _handlers[i];
        if (h.removed) continue;
        // Holds an engine object through its own callback, independent of its registration.
        RefPtr<Ref> alive = h.keepAlive;
        TouchDelegate* delegate = h.delegate;
        if (phase == Phase::Began) {
            bool claimed = delegate->onTouchBegan(touch);
            // A handler that unregistered itself during the call gets no claim, but if it claimed
            // a swallowed touch, the break below still stops the walk.
            if (claimed && !_handlers[i].removed) _handlers[i].claimed.insert(id);
            if (claimed && _handlers[i].swallows) break;
            continue;
        }
        // Later phases reach only handlers that claimed the finger. If A claims without swallowing
        // and B after it claims and swallows, C is never offered the touch, and moves go to A and
        // then B.
        if (h.claimed.count(id) == 0) continue;
        const bool swallows = h.swallows;
        if (phase == Phase::Moved) {
            delegate->onTouchMoved(touch);
        } else {
            // Dropped before the callback, so that a nested dispatch reusing this id can record a
            // new claim without having it erased afterwards.
            _handlers[i].claimed.erase(id);
            if (phase == Phase::Ended) {
                delegate->onTouchEnded(touch);
            } else {
                delegate->onTouchCancelled(touch);
            }
        }
        if (swallows) break;
    }
    if (--_dispatching == 0 && !_pending.empty()) applyPendingChanges();
}

void TouchDispatcher::touchesBegan(int id, const Vec2& location)
{
    auto it = _activeTouches.find(id);
    if (it != _activeTouches.end()) {
        // The platform lost the up of this finger; finish it before starting anew.
        logError("TouchDispatcher: touch %d went down while already down; cancelling the old one", id);
        RefPtr<Touch> old = it->second;
        // Taken out of the map before the callbacks run, since they may change the map and make
        // the iterator invalid.
        _activeTouches.erase(it);
        dispatch(Phase::Cancelled, old.get());
    }
    RefPtr<Touch> touch(Touch::create(id, location));
    // Stored before handlers are called, so one that calls cancelAllTouches() from its began
    // callback also cancels this finger. The map's reference keeps the autoreleased touch alive
    // across frames.
    _activeTouches[id] = touch;
    dispatch(Phase::Began, touch.get());
}

void TouchDispatcher::touchesMoved(int id, const Vec2& location)
{
    auto it = _activeTouches.find(id);
    if (it == _activeTouches.end()) {
        log("TouchDispatcher: move of touch %d, which is not down; ignored", id);
        return;
    }
    // A reference of its own, because a callback may remove the map entry while the move is being
    // delivered.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    dispatch(Phase::Moved, touch.get());
}

void TouchDispatcher::touchesEnded(int id, const Vec2& location)
{
    auto it = _activeTouches.find(id);
    if (it == _activeTouches.end()) {
        log("TouchDispatcher: end of touch %d, which is not down; ignored", id);
        return;
    }
    RefPtr<Touch> touch = it->second;
    // Erased first, so a handler that calls cancelAllTouches() while handling the end does not
    // also get a cancel for the same finger.
    _activeTouches.erase(it);
    touch->moveTo(location);
    dispatch(Phase::Ended, touch.get());
}

void TouchDispatcher::touchesCancelled(int id, const Vec2& location)
{
    auto it = _activeTouches.find(id);
    if (it == _activeTouches.end()) {
        log("TouchDispatcher: cancel of touch %d, which is not down; ignored", id);
        return;
    }
    RefPtr<Touch> touch = it->second;
    _activeTouches.erase(it);
    touch->moveTo(location);
    dispatch(Phase::Cancelled, touch.get());
}

void TouchDispatcher::cancelAllTouches()
{
    // Collected and cleared before any callback, as handlers may start or end touches and so alter
    // the map. Each touch is cancelled at its last known location.
    std::vector<RefPtr<Touch>> touches;
    for (auto& entry : _activeTouches) touches.push_back(entry.second);
    _activeTouches.clear();
    for (RefPtr<Touch>& touch : touches) dispatch(Phase::Cancelled, touch.get());
}

} // namespace engine

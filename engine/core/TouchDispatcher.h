#pragma once
// Delivers touches to targeted handlers by priority.
//
// Lower priority values are asked first; among equal priorities the handler
// registered most recently comes first. A swallowing handler that claims a
// touch keeps every phase of it from the handlers after it. Delivery ignores
// z-order and visibility. Handlers that are engine objects are retained while
// registered, so a handler that removes itself inside its own callback lives
// until the callback returns.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDelegate.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace engine {

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a handler that is already registered updates its priority
    // and swallowing instead of adding it twice; its claimed touches and its
    // place among equals are kept. Changes made while a touch is being
    // dispatched take effect when the dispatch ends, except that a removed
    // handler is never called again.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    std::size_t delegateCount() const;

    // Host entry points: one finger, by id, in design points.
    void touchesBegan(int id, const Vec2& location);
    void touchesMoved(int id, const Vec2& location);
    void touchesEnded(int id, const Vec2& location);
    void touchesCancelled(int id, const Vec2& location);
    // Cancels every finger still down (focus loss, scene teardown).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return _activeTouches.size(); }

    void setDispatchEvents(bool enabled) { _dispatchEvents = enabled; }
    bool isDispatchEvents() const { return _dispatchEvents; }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };

    struct Handler {
        TouchDelegate* delegate = nullptr;
        RefPtr<Ref> keepAlive;   // set when the delegate is an engine object
        int priority = 0;
        bool swallows = false;
        std::uint64_t order = 0; // registration order: higher is newer
        bool removed = false;
        std::set<int> claimed;
    };
    struct PendingChange {
        bool add;
        TouchDelegate* delegate;
        RefPtr<Ref> keepAlive;
        int priority;
        bool swallows;
    };

    void dispatch(Phase phase, Touch* touch);
    void applyAdd(TouchDelegate* delegate, RefPtr<Ref> keepAlive, int priority, bool swallows);
    void applyRemove(TouchDelegate* delegate);
    void applyPendingChanges();
    void sortHandlers();
    Handler* findLive(const TouchDelegate* delegate);
    const Handler* findLive(const TouchDelegate* delegate) const;

    std::vector<Handler> _handlers;
    std::vector<PendingChange> _pending;
    std::map<int, RefPtr<Touch>> _activeTouches;
    std::uint64_t _nextOrder = 1;
    int _dispatching = 0;
    bool _dispatchEvents = true;
};

} // namespace engine

#pragma once
// The back key (the platform's back button, Escape on the desktop), delivered
// to every registered handler: every running layer that enabled it. It is
// input, so it keeps working while the director is paused.
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};

class KeyDispatcher {
public:
    KeyDispatcher() = default;
    KeyDispatcher(const KeyDispatcher&) = delete;
    KeyDispatcher& operator=(const KeyDispatcher&) = delete;

    // Adding a handler twice keeps one entry. A handler added during a
    // dispatch is first called by the next one; a removed one is not called
    // again. Engine objects are retained while registered.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    std::size_t delegateCount() const { return _handlers.size(); }

    // Calls keyBackClicked on every handler in registration order. Returns
    // how many were called.
    int dispatchBack();

private:
    struct Handler {
        KeypadDelegate* delegate;
        RefPtr<Ref> keepAlive;
    };
    std::vector<Handler> _handlers;
};

} // namespace engine

#include "engine/core/KeyDispatcher.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

void KeyDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (!delegate) {
        logError("KeyDispatcher: addDelegate with a null delegate");
        return;
    }
    if (isRegistered(delegate)) return;
    _handlers.push_back({delegate, RefPtr<Ref>(dynamic_cast<Ref*>(delegate))});
}

void KeyDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(),
                                   [delegate](const Handler& h) { return h.delegate == delegate; }),
                    _handlers.end());
}

void KeyDispatcher::removeAllDelegates()
{
    _handlers.clear();
}

bool KeyDispatcher::isRegistered(const KeypadDelegate* delegate) const
{
    return std::any_of(_handlers.begin(), _handlers.end(),
                       [delegate](const Handler& h) { return h.delegate == delegate; });
}

int KeyDispatcher::dispatchBack()
{
    // Work on a copy: handlers typically replace the scene or remove layers
    // (which unregisters them) from inside the call. The copy also keeps each
    // one alive until the dispatch is over.
    std::vector<Handler> snapshot = _handlers;
    int called = 0;
    for (Handler& h : snapshot) {
        if (!isRegistered(h.delegate)) continue;
        h.delegate->keyBackClicked();
        ++called;
    }
    return called;
}

} // namespace engine

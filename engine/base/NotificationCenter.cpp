/*
 * Keeps observers in one array in the order they were added and calls the matching ones during the
 * post itself. Removal first marks entries, and compact erases them once no post is running, so a
 * callback may add or remove observers.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback)
{
    _observers.push_back(Observer{target, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name)
{
    for (auto& o : _observers) {
        if (o.target == target && o.name == name) {
            o.removed = true;
        }
    }
    compact();
}

void NotificationCenter::removeAllObservers(const void* target)
{
    for (auto& o : _observers) {
        if (o.target == target) {
            o.removed = true;
        }
    }
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    ++_posting;
    // Fixed at the start, so observers added by a callback wait for a later post.
    const std::size_t n = _observers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!_observers[i].removed && _observers[i].name == name) {
            // Copied because a callback that adds an observer can reallocate the array holding the
            // original.
            Callback cb = _observers[i].callback;
            cb(object);
        }
    }
    --_posting;
    compact();
}

void NotificationCenter::compact()
{
    // Outer posts still index the array.
    if (_posting > 0) {
        return;
    }
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [](const Observer& o) { return o.removed; }),
                     _observers.end());
}

} // namespace engine

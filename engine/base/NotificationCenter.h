#pragma once
// Named notifications delivered synchronously to observers.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    // `target` only identifies the observer for removal; it is not retained.
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Observers added or removed by a callback take effect from the next post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount() const { return _observers.size(); }

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    std::vector<Observer> _observers;
    int _posting = 0;
    void compact();
};

} // namespace engine

#pragma once
#include <vector>

namespace engine {

class Ref;

// Deferred releases, drained once per frame after drawing.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases every object handed over so far, including objects that are
    // autoreleased while the pool drains.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

} // namespace engine

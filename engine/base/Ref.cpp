#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    ++_referenceCount;
}

void Ref::release()
{
    if (_referenceCount == 0) {
        ENGINE_ASSERT(false, "release of an object that has no reference left");
        return;
    }
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current()
{
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object)
{
    _objects.push_back(object);
}

void AutoreleasePool::drain()
{
    // The storage goes back to the pool once drained: growing it again from
    // nothing at every drain asked the heap for ever larger blocks, and each
    // large request makes the allocator sort out every small block just
    // freed (thousands after a catalogue load).
    std::vector<Ref*> batch;
    while (!_objects.empty()) {
        batch.swap(_objects);
        for (Ref* object : batch) {
            object->release();
        }
        batch.clear();
    }
    if (batch.capacity() > _objects.capacity()) {
        _objects.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine

/*
 * Keeps engine objects in order, with one counted reference per occurrence, and points by value.
 * Adding an object retains it or adopts the caller's reference; removing it releases that
 * reference once the item has left the vector. Lookups compare pointers, not contents, and return
 * objects without retaining them. The create functions return autoreleased containers, so a caller
 * that keeps one must retain it.
 */
#include "engine/base/Array.h"

#include <algorithm>
#include <new>

namespace engine {

Array* Array::create()
{
    return createWithCapacity(0);
}

Array* Array::createWithCapacity(std::size_t capacity)
{
    Array* a = new (std::nothrow) Array();
    if (!a) {
        return nullptr;
    }
    a->_items.reserve(capacity);
    a->autorelease();
    return a;
}

Array::~Array()
{
    removeAllObjects();
}

Array* Array::make()
{
    return new (std::nothrow) Array();
}

void Array::adoptObject(Ref* object)
{
    if (object) {
        _items.push_back(object);
    }
}

void Array::addObject(Ref* object)
{
    if (!object) {
        return;
    }
    object->retain();
    _items.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index)
{
    if (!object) {
        return;
    }
    object->retain();
    // An index past the end appends: with 3 items, 10 becomes 3.
    _items.insert(_items.begin() + static_cast<long>(std::min(index, _items.size())), object);
}

Ref* Array::objectAtIndex(std::size_t index) const
{
    return index < _items.size() ? _items[index] : nullptr;
}

Ref* Array::lastObject() const
{
    return _items.empty() ? nullptr : _items.back();
}

bool Array::containsObject(const Ref* object) const
{
    return indexOfObject(object) >= 0;
}

long Array::indexOfObject(const Ref* object) const
{
    auto it = std::find(_items.begin(), _items.end(), object);
    return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
}

void Array::removeObject(Ref* object)
{
    const long index = indexOfObject(object);
    if (index >= 0) {
        removeObjectAtIndex(static_cast<std::size_t>(index));
    }
}

void Array::removeObjectAtIndex(std::size_t index)
{
    if (index >= _items.size()) {
        return;
    }
    // Erased before the release, because a destructor run by it may call back into this array and
    // must find it consistent.
    Ref* object = _items[index];
    _items.erase(_items.begin() + static_cast<long>(index));
    object->release();
}

void Array::removeAllObjects()
{
    std::vector<Ref*> items;
    // The swap leaves the array empty while the releases run, so an object destroyed here cannot
    // disturb the loop by adding or removing items.
    items.swap(_items);
    for (Ref* object : items) {
        object->release();
    }
}

PointArray* PointArray::create(std::size_t capacity)
{
    PointArray* a = new (std::nothrow) PointArray();
    if (!a) {
        return nullptr;
    }
    a->_points.reserve(capacity);
    a->autorelease();
    return a;
}

Vec2 PointArray::getControlPointAtIndex(std::size_t index) const
{
    return index < _points.size() ? _points[index] : Vec2();
}

} // namespace engine

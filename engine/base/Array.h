#pragma once
// Ordered containers: an array of engine objects (retained while held) and an
// array of points.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    // Not autoreleased: the caller holds the only reference.
    static Array* make();
    ~Array() override;

    void addObject(Ref* object);
    // Takes over the caller's reference instead of retaining.
    void adoptObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    // Null when the index is out of range.
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const;
    std::size_t count() const { return _items.size(); }
    bool containsObject(const Ref* object) const;
    // The index of the first occurrence, or -1.
    long indexOfObject(const Ref* object) const;
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeAllObjects();

    std::vector<Ref*>::const_iterator begin() const { return _items.begin(); }
    std::vector<Ref*>::const_iterator end() const { return _items.end(); }
    const std::vector<Ref*>& data() const { return _items; }

private:
    Array() = default;
    std::vector<Ref*> _items;
};

class PointArray : public Ref {
public:
    static PointArray* create(std::size_t capacity = 0);

    void addControlPoint(const Vec2& point) { _points.push_back(point); }
    // The origin when the index is out of range.
    Vec2 getControlPointAtIndex(std::size_t index) const;
    std::size_t count() const { return _points.size(); }
    void removeAll() { _points.clear(); }
    const std::vector<Vec2>& data() const { return _points; }

private:
    PointArray() = default;
    std::vector<Vec2> _points;
};

} // namespace engine

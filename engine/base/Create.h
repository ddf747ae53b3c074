#pragma once
// Two-phase creation: allocate, run an initialiser, hand the object out
// autoreleased, or destroy it and return null when the initialiser fails.
#include <new>
#include <utility>

namespace engine {

template <class T, class... Args>
T* createWithInit(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine

// Declares `static T* create()` running `bool init()`; works with protected
// constructors and initialisers because it expands inside the class.
#define ENGINE_CREATE_FUNC(T)                          \
    static T* create()                                 \
    {                                                  \
        T* object = new (std::nothrow) T();            \
        if (object && object->init()) {                \
            object->autorelease();                     \
            return object;                             \
        }                                              \
        delete object;                                 \
        return nullptr;                                \
    }

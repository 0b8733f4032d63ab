#pragma once
#include <new>
#include <utility>

namespace sky {

/// Two-phase construction: value-initialises a T, runs init(args...), and on success hands the
/// object to the autorelease pool and returns it; on failure deletes it and returns null.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(std::forward<Args>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

/// The same, for classes whose plain init() needs a value set first (a kind given to create()):
/// `prepare(obj)` runs between construction and init().
template <class T, class Prepare>
T* createObjectPrepared(Prepare&& prepare) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    prepare(*obj);
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace sky

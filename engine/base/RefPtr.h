#pragma once
#include <cstddef>
#include <utility>

namespace sky {

/// Holds one reference to a Ref-derived object: copying retains, destruction releases.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() {
        if (_p) _p->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a._p == b._p; }
    friend bool operator==(const RefPtr& a, const T* b) { return a._p == b; }

private:
    T* _p = nullptr;
};

/// Holds one reference to an object that is surely there, for a scope: RefPtr without its null
/// tests, for paths that run for every target every frame.
template <class T>
class ScopedRef {
public:
    explicit ScopedRef(T* p) : _p(p) { _p->retain(); }
    ~ScopedRef() { _p->release(); }
    ScopedRef(const ScopedRef&) = delete;
    ScopedRef& operator=(const ScopedRef&) = delete;

private:
    T* _p;
};

}  // namespace sky

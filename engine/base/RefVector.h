#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace sky {

/// A vector that holds one reference per element: append retains, erase releases.
/// Indices are positions in append order (erasing shifts the later ones down).
template <class T>
class RefVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;
    using iterator = typename std::vector<T*>::iterator;

    RefVector() = default;
    RefVector(std::initializer_list<T*> items) { for (T* p : items) pushBack(p); }
    RefVector(const RefVector& o) : _items(o._items) { for (T* p : _items) p->retain(); }
    RefVector(RefVector&& o) noexcept : _items(std::move(o._items)) { o._items.clear(); }
    RefVector& operator=(RefVector o) noexcept { _items.swap(o._items); return *this; }
    ~RefVector() { clear(); }

    /// Retains and appends; null is ignored.
    void pushBack(T* p) { if (p) { p->retain(); _items.push_back(p); } }
    void insert(size_t index, T* p) {
        if (!p) return;
        p->retain();
        _items.insert(_items.begin() + std::min(index, _items.size()), p);
    }
    /// Releases and removes element i; out of range is ignored.
    void erase(size_t i) {
        if (i >= _items.size()) return;
        T* p = _items[i];
        _items.erase(_items.begin() + i);
        p->release();
    }
    /// Removes the first occurrence; returns whether it was there.
    bool eraseObject(const T* p) {
        auto it = std::find(_items.begin(), _items.end(), p);
        if (it == _items.end()) return false;
        erase(static_cast<size_t>(it - _items.begin()));
        return true;
    }
    void popBack() { if (!_items.empty()) erase(_items.size() - 1); }
    /// Releases every element (after emptying, so a destructor that looks at us sees it empty).
    void clear() {
        std::vector<T*> old;
        old.swap(_items);
        for (T* p : old) p->release();
    }

    T* at(size_t i) const { return i < _items.size() ? _items[i] : nullptr; }
    T* operator[](size_t i) const { return _items[i]; }
    T* front() const { return _items.empty() ? nullptr : _items.front(); }
    T* back() const { return _items.empty() ? nullptr : _items.back(); }
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    bool contains(const T* p) const { return std::find(_items.begin(), _items.end(), p) != _items.end(); }
    /// Position of p, or -1 when absent.
    long getIndex(const T* p) const {
        auto it = std::find(_items.begin(), _items.end(), p);
        return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
    }
    void reserve(size_t n) { _items.reserve(n); }

    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    /// Reorders in place without touching reference counts.
    template <class Cmp>
    void stableSort(Cmp cmp) { std::stable_sort(_items.begin(), _items.end(), cmp); }
    const std::vector<T*>& raw() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace sky

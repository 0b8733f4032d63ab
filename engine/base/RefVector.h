#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace sky {

/// A vector that holds one reference per element: append retains, erase releases.
/// Indices are positions in append order (erasing shifts the later ones down).
///
/// A list that may change while it is walked is walked inside a `Walk`. While one is open,
/// nothing moves: erasing (and clearing) leaves a hole where the element was, so every
/// position a walker holds stays valid, and the erased elements keep their reference. When the
/// last walk closes, the holes go in one stable compaction and the erased elements are released.
/// Holes read as null through `at` and are skipped by iteration.
template <class T>
class RefVector {
public:
    /// Forward iteration over the elements, skipping holes.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        const_iterator() = default;
        const_iterator(typename std::vector<T*>::const_iterator at,
                       typename std::vector<T*>::const_iterator end)
            : _at(at), _end(end) {
            skip();
        }
        reference operator*() const { return *_at; }
        const_iterator& operator++() {
            ++_at;
            skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& o) const { return _at == o._at; }
        bool operator!=(const const_iterator& o) const { return _at != o._at; }

    private:
        using Position = typename std::vector<T*>::const_iterator;
        // Holes are rare (only inside a walk): the common step tests its element once, and the
        // loop's own end test is the one it just made.
        void skip() {
            if (_at != _end && !*_at) [[unlikely]]
                _at = pastHoles(_at, _end);
        }
        [[gnu::noinline]] static Position pastHoles(Position at, Position end) {
            while (at != end && !*at) ++at;
            return at;
        }
        Position _at, _end;
    };
    using iterator = const_iterator;

    /// Keeps positions still while open (see the class comment). Walks nest.
    class Walk {
    public:
        explicit Walk(RefVector& list) : _list(list) { ++_list._walks; }
        ~Walk() {
            if (--_list._walks == 0) _list.settle();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        RefVector& _list;
    };

    RefVector() = default;
    RefVector(std::initializer_list<T*> items) {
        for (T* p : items) pushBack(p);
    }
    RefVector(const RefVector& o) {
        for (T* p : o) pushBack(p);
    }
    RefVector(RefVector&& o) noexcept : _items(std::move(o._items)) {
        o._items.clear();
        _holes = o._holes;
    }
    RefVector& operator=(RefVector o) noexcept {
        _items.swap(o._items);
        std::swap(_holes, o._holes);
        return *this;
    }
    ~RefVector() {
        clear();
        releaseErased();
    }

    /// Retains and appends; null is ignored.
    void pushBack(T* p) {
        if (p) {
            p->retain();
            _items.push_back(p);
        }
    }
    void insert(size_t index, T* p) {
        if (!p) return;
        p->retain();
        _items.insert(_items.begin() + std::min(index, _items.size()), p);
    }
    /// Releases and removes element i; out of range (or a hole) is ignored.
    void erase(size_t i) {
        if (i >= _items.size() || !_items[i]) return;
        T* p = _items[i];
        if (_walks) {
            _items[i] = nullptr;
            _holes = true;
            _erased.push_back(p);
            return;
        }
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        p->release();
    }
    /// Removes every element for which `pred` holds, keeping the others' order, in one pass
    /// that asks `pred` once about each element, in order.
    template <class Pred>
    void eraseIf(Pred pred) {
        if (_walks) {
            for (size_t i = 0; i < _items.size(); ++i)
                if (_items[i] && pred(_items[i])) erase(i);
            return;
        }
        // The kept close up in place; the removed wait in _erased (empty outside a walk) and are
        // released in list order once the list is whole.
        size_t kept = 0;
        for (T* p : _items) {
            if (p && pred(p))
                _erased.push_back(p);
            else
                _items[kept++] = p;
        }
        _items.resize(kept);
        releaseErased();
    }
    /// Removes the first occurrence; returns whether it was there.
    bool eraseObject(const T* p) {
        if (!p) return false;
        auto it = std::find(_items.begin(), _items.end(), p);
        if (it == _items.end()) return false;
        erase(static_cast<size_t>(it - _items.begin()));
        return true;
    }
    void popBack() {
        if (!_items.empty()) erase(_items.size() - 1);
    }
    /// Releases every element (after emptying, so a destructor that looks at us sees it empty).
    void clear() {
        if (_walks) {
            for (size_t i = 0; i < _items.size(); ++i) erase(i);
            return;
        }
        std::vector<T*> old;
        old.swap(_items);
        _holes = false;
        for (T* p : old)
            if (p) p->release();
    }

    /// Element i; null out of range or for a hole.
    T* at(size_t i) const { return i < _items.size() ? _items[i] : nullptr; }
    T* operator[](size_t i) const { return _items[i]; }
    T* front() const {
        auto it = begin();
        return it == end() ? nullptr : *it;
    }
    T* back() const {
        for (auto it = _items.rbegin(); it != _items.rend(); ++it)
            if (*it) return *it;
        return nullptr;
    }
    /// Positions in use, holes of an open walk included.
    size_t size() const { return _items.size(); }
    bool empty() const { return begin() == end(); }
    bool contains(const T* p) const {
        return p && std::find(_items.begin(), _items.end(), p) != _items.end();
    }
    /// Position of p, or -1 when absent.
    long getIndex(const T* p) const {
        auto it = p ? std::find(_items.begin(), _items.end(), p) : _items.end();
        return it == _items.end() ? -1 : static_cast<long>(it - _items.begin());
    }
    void reserve(size_t n) { _items.reserve(n); }

    const_iterator begin() const { return const_iterator(_items.begin(), _items.end()); }
    const_iterator end() const { return const_iterator(_items.end(), _items.end()); }
    /// Reorders in place without touching reference counts; false (nothing moves) while walked.
    template <class Cmp>
    bool stableSort(Cmp cmp) {
        if (_walks) return false;
        settleHoles();
        std::stable_sort(_items.begin(), _items.end(), cmp);
        return true;
    }

private:
    void settleHoles() {
        if (!_holes || _walks) return;
        _holes = false;
        std::erase(_items, nullptr);
    }
    // The last walk closed: close the holes, then let the erased go (their release may reach
    // back into this list, which is whole again by then).
    void settle() {
        settleHoles();
        releaseErased();
    }
    void releaseErased() {
        while (!_erased.empty()) {
            std::vector<T*> gone;
            gone.swap(_erased);
            for (T* p : gone) p->release();
            // Nothing erased meanwhile: keep the storage for the next pass.
            if (_erased.empty()) {
                gone.clear();
                _erased.swap(gone);
            }
        }
    }

    std::vector<T*> _items;
    std::vector<T*> _erased;  // erased while walked, released when the walk closes
    unsigned _walks = 0;
    bool _holes = false;
};

}  // namespace sky

#pragma once
#include <cstddef>

namespace sky {

/// Blocks for objects made and dropped by the thousand each minute (actions, bullets), in sizes of
/// one to `classes` units: carved in order from shared slabs, so objects made together lie
/// together, and kept when freed for the next ones of their size. As many blocks as were ever in
/// use at once stay with the process; the slabs are chained from the pool, so a leak check sees
/// them. Game thread only, like every Ref. A sanitized build hands each block to the allocator
/// instead, which then sees a use after free.
class BlockPool {
public:
    static constexpr size_t kMaxClasses = 8;

    /// `unit` is a multiple of `align` (a power of two); `classes` is at most kMaxClasses.
    constexpr BlockPool(size_t unit, size_t align, size_t classes = 1, size_t slabBytes = 64 * 1024)
        : _unit(unit),
          _align(align),
          _classes(classes < kMaxClasses ? classes : kMaxClasses),
          _slabBytes(slabBytes < 2 * unit * _classes ? 2 * unit * _classes : slabBytes) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// Whether a block of `size` bytes comes from here (else the caller uses the heap).
    bool holds(size_t size) const { return size > 0 && size <= _unit * _classes; }
    /// A block of at least `size` bytes (holds(size)), aligned to `align`; throws std::bad_alloc.
    void* take(size_t size);
    /// A block from take(size) of this pool, with the same size.
    void give(void* block, size_t size) noexcept;

    /// False in sanitized builds, where every block is its own allocation.
    static const bool kKeepsBlocks;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    size_t classOf(size_t size) const { return (size + _unit - 1) / _unit - 1; }

    FreeBlock* _free[kMaxClasses] = {};
    char* _cursor = nullptr;
    char* _end = nullptr;
    void* _slabs = nullptr;  // each slab's first unit holds the previous slab
    size_t _unit;
    size_t _align;
    size_t _classes;
    size_t _slabBytes;
};

}  // namespace sky

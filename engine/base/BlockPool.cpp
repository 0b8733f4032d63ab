/*
 * Serves blocks from a free list per size class, and cuts new ones from the current slab when that
 * list is empty. A freed block's own first bytes carry the list link, so its old contents are
 * lost.
 */
#include "engine/base/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKY_KEEP_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_KEEP_BLOCKS 0
#endif
#endif
#ifndef SKY_KEEP_BLOCKS
#define SKY_KEEP_BLOCKS 1
#endif

namespace sky {

const bool BlockPool::kKeepsBlocks = SKY_KEEP_BLOCKS != 0;

void* BlockPool::take(size_t size) {
    if (!kKeepsBlocks) return ::operator new(size, std::align_val_t(_align));
    const size_t c = classOf(size);
    if (FreeBlock* b = _free[c]) {
        _free[c] = b->next;
        return b;
    }
    // With a 64-byte unit, size 100 falls in class 1 and takes 128 bytes.
    const size_t bytes = (c + 1) * _unit;
    if (static_cast<size_t>(_end - _cursor) < bytes) {
        char* slab = static_cast<char*>(::operator new(_slabBytes, std::align_val_t(_align)));
        *reinterpret_cast<void**>(slab) = _slabs;
        _slabs = slab;
        // Skipping a whole unit, not just the link's pointer, keeps later blocks aligned.
        _cursor = slab + _unit;
        _end = slab + _slabBytes;
    }
    void* p = _cursor;
    _cursor += bytes;
    return p;
}

void BlockPool::give(void* block, size_t size) noexcept {
    if (!kKeepsBlocks) return ::operator delete(block, std::align_val_t(_align));
    auto* b = static_cast<FreeBlock*>(block);
    const size_t c = classOf(size);
    b->next = _free[c];
    _free[c] = b;
}

}  // namespace sky

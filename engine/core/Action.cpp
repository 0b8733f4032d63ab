#include "engine/core/Action.h"

#include "engine/core/ActionDispatch.h"

namespace sky {

// --- the pool ---

#if defined(__SANITIZE_ADDRESS__)
#define SKY_ACTION_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_ACTION_POOL 0
#endif
#endif
#ifndef SKY_ACTION_POOL
#define SKY_ACTION_POOL 1
#endif

namespace {

#if SKY_ACTION_POOL
// Blocks of 64, 128, 192 and 256 bytes carved from 64 KB slabs, freed blocks reused by size.
// Like every Ref, actions live on the game thread. Slabs are kept for the process's life and
// chained from here, so nothing is lost to a leak check.
constexpr size_t kLine = 64;
constexpr size_t kClasses = 4;
constexpr size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;
    void* slabs = nullptr;  // each slab's first line holds the previous one
};

Pool g_pool;

size_t classOf(size_t size) { return (size + kLine - 1) / kLine - 1; }

void* take(size_t size) {
    const size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_pool.free[c]) {
        g_pool.free[c] = b->next;
        return b;
    }
    const size_t bytes = (c + 1) * kLine;
    if (static_cast<size_t>(g_pool.end - g_pool.cursor) < bytes) {
        char* slab = static_cast<char*>(::operator new(kSlab, std::align_val_t(kLine)));
        *reinterpret_cast<void**>(slab) = g_pool.slabs;
        g_pool.slabs = slab;
        g_pool.cursor = slab + kLine;
        g_pool.end = slab + kSlab;
    }
    void* p = g_pool.cursor;
    g_pool.cursor += bytes;
    return p;
}

void give(void* p, size_t size) {
    const size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_pool.free[c];
    g_pool.free[c] = b;
}
#else
// Under the address sanitizer every action is its own allocation, so a stale one is caught.
void* take(size_t size) { return ::operator new(size); }
void give(void* p, size_t) { ::operator delete(p); }
#endif

}  // namespace

void* Action::operator new(size_t size) { return take(size); }

void* Action::operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return take(size);
    } catch (...) {
        return nullptr;
    }
}

void Action::operator delete(void* p, size_t size) noexcept {
    if (p) give(p, size);
}

// --- actions ---

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.f);
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration > 0.f ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _begun = false;
}

void ActionInterval::step(float dt) { ActionDispatch::intervalStep(*this, dt); }

}  // namespace sky

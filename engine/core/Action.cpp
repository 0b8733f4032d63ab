/*
 * Supplies pooled memory for actions and the start, step and stop handling shared by instant and
 * interval actions. Starting resets the progress state, so an action can be run again; interval
 * steps are handed to ActionDispatch.
 */
#include "engine/core/Action.h"

#include "engine/core/ActionDispatch.h"

#include "engine/base/BlockPool.h"

namespace sky {

// --- the pool ---

namespace {

// Actions of up to four cache lines share one pool; larger ones come from the heap.
constinit BlockPool g_pool(64, 64, 4);

void* take(size_t size) { return g_pool.holds(size) ? g_pool.take(size) : ::operator new(size); }

// The size must be the one given to take, as it alone decides whether the block returns to the
// pool or the heap.
void give(void* p, size_t size) {
    if (g_pool.holds(size)) {
        g_pool.give(p, size);
    } else {
        ::operator delete(p);
    }
}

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

// Leaves _originalTarget as it was.
void Action::stop() { _target = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, so code run from there already finds the action done.
    _done = true;
    update(1.f);
}

bool ActionInterval::initWithDuration(float duration) {
    // Negative and NaN durations both become 0.
    _duration = duration > 0.f ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _begun = false;
}

void ActionInterval::step(float dt) { ActionDispatch::intervalStep(*this, dt); }

void ActionInterval::beginFirst() {
    // Set first, so the flag already holds while begin runs.
    _begun = true;
    begin();
}

}  // namespace sky

#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/ActionDispatch.h"
#include "engine/core/Node.h"

namespace sky {

namespace {
constexpr size_t kPrefetchAhead = 6;
constexpr uint32_t kNoSlot = UINT32_MAX;
}  // namespace

// --- a target's list ---

void ActionManager::Entry::push(Action* a) {
    // A target that runs more than one action is stepped by stepAll(), never through `driven`.
    driven = nullptr;
    if (size == 0) {
        first = a;
    } else {
        if (!more) more = std::make_unique<std::vector<Action*>>();
        more->push_back(a);
    }
    ++size;
}

void ActionManager::Entry::erase(size_t i) {
    if (i == 0) {
        driven = nullptr;
        const bool rest = more && !more->empty();
        first = rest ? more->front() : nullptr;
        if (rest) more->erase(more->begin());
    } else {
        more->erase(more->begin() + static_cast<long>(i - 1));
    }
    --size;
}

void ActionManager::Entry::eraseNulls() {
    if (!first) driven = nullptr;
    if (more) {
        std::erase(*more, nullptr);
        if (!first && !more->empty()) {
            first = more->front();
            more->erase(more->begin());
        }
    }
    size = (first ? 1u : 0u) + (more ? static_cast<uint32_t>(more->size()) : 0u);
}

size_t ActionManager::Entry::find(const Action* a) const {
    for (size_t i = 0; i < size; ++i)
        if (at(i) == a) return i;
    return size;
}

// --- manager ---

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    if (!target) return nullptr;
    const uint32_t slot = target->_actionSlot;
    // A node that never ran an action answers from its own field, with no lookup at all.
    if (slot == kNoSlot || slot >= _entries.size()) return nullptr;
    Entry& e = _entries[slot];
    return e.target == target && !e.removed ? &e : nullptr;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

ActionManager::Entry* ActionManager::findHolding(const Action* action) {
    // A running action's target is alive (a node stops its actions before it goes), so its
    // entry is found through it. A stopped one may name a node long gone: look for the action
    // itself rather than read that node.
    if (action->getTarget()) return find(action->getOriginalTarget());
    for (Entry& e : _entries)
        if (!e.removed && e.find(action) < e.size) return &e;
    return nullptr;
}

void ActionManager::retire(Entry& e) {
    e.removed = true;
    e.driven = nullptr;
    e.target->_actionSlot = kNoSlot;
    e.target = nullptr;
    ++_removedEntries;
    _needsCompact = true;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    SKY_ASSERT(action->getTarget() == nullptr || action->isDone(), "action already running on a target");
    Entry* e = find(target);
    if (!e) {
        SKY_ASSERT(target->_actionSlot == kNoSlot, "node already has actions in another manager");
        target->_actionSlot = static_cast<uint32_t>(_entries.size());
        e = &_entries.emplace_back();
        e->target = target;
        e->paused = paused;
    }
    action->retain();
    e->push(action);
    ++e->count;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = findHolding(action);
    if (!e) return;
    const size_t at = e->find(action);
    if (at == e->size) return;
    --e->count;
    if (_inUpdate) {
        _needsCompact = true;
        e->slot(at) = nullptr;
        if (at == 0) e->driven = nullptr;
    } else {
        e->erase(at);
    }
    // Stopping may run code that adds to this manager, which may move the array (never
    // compact it meanwhile): come back by index.
    const size_t index = static_cast<size_t>(e - _entries.data());
    ++_holdCompact;
    action->stop();
    drop(action);
    --_holdCompact;
    e = &_entries[index];
    if (e->count == 0 && !e->removed) retire(*e);
    compactIfWorthIt();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Entry* e = find(target)) removeAllIn(e);
}

void ActionManager::removeAllIn(Entry* e) {
    // Detach the list first: stopping an action may run code that touches this manager.
    Action* first = e->size ? e->first : nullptr;
    std::unique_ptr<std::vector<Action*>> more = std::move(e->more);
    e->first = nullptr;
    e->size = 0;
    e->count = 0;
    retire(*e);
    if (first) {
        first->stop();
        drop(first);
    }
    if (more) {
        for (Action* a : *more) {
            if (!a) continue;
            a->stop();
            drop(a);
        }
    }
    compactIfWorthIt();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActions() {
    // By index, not through the targets: a stop may add entries (those stay), never compact.
    ++_holdCompact;
    const size_t n = _entries.size();
    for (size_t k = 0; k < n; ++k)
        if (!_entries[k].removed) removeAllIn(&_entries[k]);
    --_holdCompact;
    compactIfWorthIt();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (size_t i = 0; i < e->size; ++i)
        if (Action* a = e->at(i); a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    return e ? e->count : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Entry& e : _entries)
        if (!e.removed) n += e.count;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) {
        e->paused = true;
        e->driven = nullptr;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    size_t out = 0;
    for (size_t k = 0; k < _entries.size(); ++k) {
        Entry& e = _entries[k];
        if (e.removed) continue;
        // Only an entry that lost an action has a null slot.
        if (e.count != e.size) e.eraseNulls();
        if (out != k) {
            _entries[out] = std::move(e);
            _entries[out].target->_actionSlot = static_cast<uint32_t>(out);
        }
        ++out;
    }
    _entries.resize(out);
    _needsCompact = false;
    _removedEntries = 0;
}

void ActionManager::compactIfWorthIt() {
    // Between frames a removal leaves its entry for the next frame's one pass, unless many
    // have piled up (say while the director is paused): no whole-list pass per removed node.
    if (_inUpdate || _holdCompact) return;
    if (_removedEntries >= 64 || _removedEntries * 4 >= _entries.size()) compact();
}

// The manager's own reference keeps the action it steps alive: a reference it drops to that
// action during the step (the step removing it, say) is held until the step ends, as a
// reference taken for the step would have kept it.

void ActionManager::releaseHeld(Action* a) {
    for (; _heldDrops; --_heldDrops) a->release();
}

[[gnu::always_inline]] inline void ActionManager::stepOne(size_t i, float dt) {
    // A target with one action, the common case: what stepAll() does, without its loop.
    Node* target = _entries[i].target;
    Action* a = _entries[i].first;
    ScopedRef<Node> keepTarget(target);
    _stepping = a;
    ActionDispatch::step(a, dt);
    _stepping = nullptr;
    // The step may have removed it (or everything) already.
    Entry* e = &_entries[i];
    if (!e->removed && e->size != 0 && e->first == a) {
        if (ActionDispatch::isDone(a)) {
            finish(i, 0, a);
        } else if (a->getKind() == ActionKind::RepeatForever && _seenEpoch == ActionDispatch::repeatEpoch &&
                   e->size == 1 && !e->paused) {
            // Nothing repeating started or stopped during the step, and the target still runs
            // this one action: a running repeat's next steps can go straight to what it
            // repeats. (Any other action leaves `driven` null.)
            e->driven = ActionDispatch::runningInner(a, e->target);
        }
    }
    if (_heldDrops) [[unlikely]]
        releaseHeld(a);
}

[[gnu::always_inline]] inline void ActionManager::stepRunningRepeat(size_t i, float dt) {
    // What stepOne() does for a running repeat forever, which never ends by itself.
    Node* target = _entries[i].target;
    auto* repeat = static_cast<RepeatForever*>(_entries[i].first);
    ScopedRef<Node> keepTarget(target);
    _stepping = repeat;
    ActionDispatch::runningRepeatStep(*repeat, _entries[i].driven, target, dt);
    _stepping = nullptr;
    if (_heldDrops) [[unlikely]]
        releaseHeld(repeat);
}

void ActionManager::drop(Action* a) {
    if (a == _stepping) [[unlikely]] {
        ++_heldDrops;
        return;
    }
    a->release();
}

[[gnu::always_inline]] inline void ActionManager::stepAll(size_t i, float dt) {
    ScopedRef<Node> keepTarget(_entries[i].target);
    const size_t n = _entries[i].size;
    for (size_t j = 0; j < n; ++j) {
        Entry* e = &_entries[i];
        if (e->removed || e->paused || j >= e->size) break;
        Action* a = e->at(j);
        if (!a) continue;
        _stepping = a;
        ActionDispatch::step(a, dt);
        _stepping = nullptr;
        // The step may have removed it (or everything) already.
        e = &_entries[i];
        if (!e->removed && j < e->size && e->at(j) == a && ActionDispatch::isDone(a)) finish(i, j, a);
        if (_heldDrops) [[unlikely]]
            releaseHeld(a);
    }
}

void ActionManager::finish(size_t i, size_t j, Action* a) {
    Entry* e = &_entries[i];
    --e->count;
    e->slot(j) = nullptr;
    if (j == 0) e->driven = nullptr;
    _needsCompact = true;
    a->stop();
    drop(a);
    e = &_entries[i];
    if (e->count == 0 && !e->removed) retire(*e);
}

void ActionManager::update(float dt) {
    _inUpdate = true;
    if (_seenEpoch != ActionDispatch::repeatEpoch) {
        _seenEpoch = ActionDispatch::repeatEpoch;
        for (Entry& e : _entries) e.driven = nullptr;
    }
    const size_t entryCount = _entries.size();
    // The last entries that have an entry that far ahead of them.
    const size_t farEnd = entryCount > kPrefetchAhead ? entryCount - kPrefetchAhead : 0;
    const size_t nearEnd = entryCount > kPrefetchAhead / 2 ? entryCount - kPrefetchAhead / 2 : 0;
    for (size_t i = 0; i < entryCount; ++i) {
        // Targets and actions live apart on the heap: ask for the coming ones early (the last
        // few entries have none that far ahead, and test no more).
        if (i < nearEnd) {
            if (i < farEnd) {
                const Entry& ahead = _entries[i + kPrefetchAhead];
                if (!ahead.removed) {
                    // A move of a clean flat node writes its first line alone.
                    __builtin_prefetch(ahead.target);
                    if (const Action* a = ahead.driven ? ahead.driven : ahead.first) __builtin_prefetch(a);
                }
            }
            // Its first action is in the cache by now: ask for the one it drives.
            const Entry& ahead = _entries[i + kPrefetchAhead / 2];
            if (!ahead.removed)
                if (const Action* a = ahead.driven ? ahead.driven : ahead.first)
                    ActionDispatch::prefetchInner(a);
        }
        // By index, not by reference: a step may add targets, and the array may move.
        const Entry& e = _entries[i];
        // An entry with `driven` is one in use, not paused, that runs that repeat alone.
        if (e.driven && _seenEpoch == ActionDispatch::repeatEpoch) [[likely]] {
            stepRunningRepeat(i, dt);
        } else if (e.removed || e.paused) {
            continue;
        } else if (e.size == 1 && e.first) {
            stepOne(i, dt);
        } else {
            stepAll(i, dt);
        }
    }
    _inUpdate = false;
    compact();
}

}  // namespace sky

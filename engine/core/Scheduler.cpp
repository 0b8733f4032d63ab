#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace sky {

namespace {
// A node with nothing scheduled skips the look-ups here when it is paused, resumed or removed.
void noteTimers(Ref* target) {
    if (auto* node = dynamic_cast<Node*>(target)) node->noteRegistered(Node::kHasTimers);
}
}  // namespace

struct Scheduler::Timer {
    Ref* target = nullptr;
    std::string key;
    SchedulerFunc fn;
    float interval = 0.f;
    unsigned repeat = 0;
    unsigned fired = 0;
    bool inDelay = false;
    // Time until the next call, measured from the start of the current frame.
    double remaining = 0.0;
    // When it last fired (or was scheduled), relative to the start of the current frame (<= 0 between
    // frames).
    double lastFire = 0.0;
    uint64_t seq = 0;
    uint64_t generation = 0;
    bool paused = false;
    bool removed = false;
    bool fresh = false;    // added during the current frame
    bool counted = false;  // its time runs in the current outermost frame
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    SchedulerUpdateFn call = nullptr;  // when set, fn is empty
    SchedulerFunc fn;
    int priority = 0;
    uint64_t seq = 0;
    bool paused = false;
    bool removed = false;
};

// A timer's call falling due within the frame: soonest first, then the first scheduled.
struct Scheduler::Due {
    double at;
    uint64_t seq;
    uint64_t generation;
    Timer* timer;
    bool operator>(const Due& o) const { return at != o.at ? at > o.at : seq > o.seq; }
};

struct Scheduler::FrameLists {
    std::vector<UpdateEntry*> updates;
    std::vector<Timer*> live;  // a nested frame's; the outermost marks its timers instead
    std::vector<Due> due;      // a heap, soonest first
};

Scheduler::Scheduler() : _frameLists(std::make_unique<FrameLists>()) {}
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key) const {
    auto it = _timerCount.find(target);
    if (it == _timerCount.end() || it->second == 0) return nullptr;
    for (const auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) return;
    if (!(interval >= 0.f)) interval = 0.f;
    if (!(delay >= 0.f)) delay = 0.f;
    if (Timer* t = findTimer(target, key)) {
        t->interval = interval;
        if (!t->inDelay) t->remaining = t->lastFire + interval;
        ++t->generation;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(callback);
    t->interval = interval;
    t->repeat = repeat;
    t->inDelay = delay > 0.f;
    t->remaining = t->inDelay ? delay : interval;
    t->seq = _nextSeq++;
    t->paused = paused;
    t->fresh = _inUpdate;
    _anyFresh = _anyFresh || _inUpdate;
    _timers.push_back(std::move(t));
    ++_timerCount[target];
    noteTimers(target);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Timer* t = findTimer(target, key);
    if (!t) return;
    t->removed = true;
    if (--_timerCount[target] == 0) _timerCount.erase(target);
    _needsCompact = true;
    if (!_inUpdate) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, SchedulerFunc callback, int priority, bool paused) {
    if (!target || !callback) return;
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->fn = std::move(callback);
    u->priority = priority;
    u->paused = paused;
    addUpdate(std::move(u));
}

void Scheduler::scheduleUpdate(Ref* target, SchedulerUpdateFn callback, int priority, bool paused) {
    if (!target || !callback) return;
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->call = callback;
    u->priority = priority;
    u->paused = paused;
    addUpdate(std::move(u));
}

void Scheduler::addUpdate(std::unique_ptr<UpdateEntry> u) {
    Ref* target = u->target;
    for (const auto& e : _updates)
        if (!e->removed && e->target == target) return;
    u->seq = _nextSeq++;
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), u->priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(u));
    _updatesChanged = true;
    noteTimers(target);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : _updates) {
        if (!u->removed && u->target == target) {
            u->removed = true;
            _needsCompact = true;
        }
    }
    if (!_inUpdate) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    unscheduleUpdate(target);
    auto it = _timerCount.find(target);
    if (it == _timerCount.end()) return;
    for (auto& t : _timers) {
        if (!t->removed && t->target == target) {
            t->removed = true;
            _needsCompact = true;
        }
    }
    _timerCount.erase(target);
    if (!_inUpdate) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->removed = true;
    for (auto& u : _updates) u->removed = true;
    _timerCount.clear();
    _needsCompact = true;
    if (!_inUpdate) compact();
}

void Scheduler::pauseTarget(Ref* target) {
    for (auto& u : _updates)
        if (u->target == target) u->paused = true;
    if (!_timerCount.count(target)) return;
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    for (auto& u : _updates)
        if (u->target == target) u->paused = false;
    if (!_timerCount.count(target)) return;
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    for (const auto& u : _updates)
        if (!u->removed && u->target == target) return u->paused;
    for (const auto& t : _timers)
        if (!t->removed && t->target == target) return t->paused;
    return false;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
    _queued.store(true, std::memory_order_release);
}

void Scheduler::runQueued() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        run.swap(_queue);
        _queued.store(false, std::memory_order_relaxed);
    }
    for (auto& fn : run) fn();
}

void Scheduler::compact() {
    if (!_needsCompact) return;
    std::erase_if(_timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    if (std::erase_if(_updates, [](const std::unique_ptr<UpdateEntry>& u) { return u->removed; }) > 0)
        _updatesChanged = true;
    _needsCompact = false;
}

void Scheduler::update(float dt) {
    if (_frameDepth == 0) {
        runFrame<true>(*_frameLists, dt);
    } else {
        FrameLists nested;
        runFrame<false>(nested, dt);
    }
}

template <bool outermost>
void Scheduler::runFrame(FrameLists& lists, float dt) {
    _inUpdate = true;
    ++_frameDepth;

    // Per-frame updates. Entries are never freed during the frame, so raw pointers stay valid.
    // The outermost frame keeps its list while no update is added or freed.
    std::vector<UpdateEntry*>& updates = lists.updates;
    if (!outermost || _updatesChanged) {
        updates.clear();
        for (auto& u : _updates) updates.push_back(u.get());
        if (outermost) _updatesChanged = false;
    }
    for (UpdateEntry* u : updates) {
        if (u->removed || u->paused) continue;
        // A scheduled target is never null; it stays alive until its callback returns.
        ScopedRef<Ref> hold(u->target);
        if (u->call)
            u->call(u->target, dt);
        else
            u->fn(dt);
    }

    // Timers, in the order they fall due within this frame.
    const double frame = dt;  // converted once, as each use below would
    std::vector<Due>& due = lists.due;
    due.clear();
    auto push = [&due](const Due& d) {
        due.push_back(d);
        std::push_heap(due.begin(), due.end(), std::greater<Due>());
    };
    std::vector<Timer*>& live = lists.live;
    live.clear();
    for (auto& t : _timers) {
        // One added by this frame's updates starts counting at the next frame.
        if (t->removed || t->paused || t->fresh) continue;
        if constexpr (outermost)
            t->counted = true;
        else
            live.push_back(t.get());
        // Every-frame timers fall due at the end of the frame, so they see its whole time.
        double at = (t->interval <= 0.f && !t->inDelay) ? frame : std::max(0.0, t->remaining);
        if (at <= frame) push({at, t->seq, t->generation, t.get()});
    }
    double cursor = 0.0;
    while (!due.empty()) {
        std::pop_heap(due.begin(), due.end(), std::greater<Due>());
        Due d = due.back();
        due.pop_back();
        Timer* t = d.timer;
        if (t->removed || t->paused || t->generation != d.generation) {
            // A re-schedule during the frame changed its due time; requeue from the new one.
            if (!t->removed && !t->paused && t->generation != d.generation && !t->fresh) {
                double at = (t->interval <= 0.f && !t->inDelay) ? frame : std::max(cursor, t->remaining);
                if (at <= frame) push({at, t->seq, t->generation, t});
            }
            continue;
        }
        cursor = std::max(cursor, d.at);
        float elapsed = static_cast<float>(cursor - t->lastFire);
        t->lastFire = cursor;
        ++t->fired;
        bool last = t->repeat != kRepeatForever && t->fired > t->repeat;
        t->inDelay = false;
        if (last) {
            t->removed = true;
            if (--_timerCount[t->target] == 0) _timerCount.erase(t->target);
            _needsCompact = true;
        } else if (t->interval > 0.f) {
            t->remaining = cursor + t->interval;
        } else {
            t->remaining = frame;  // every frame: next one at the start of the next frame
        }
        uint64_t gen = ++t->generation;
        {
            ScopedRef<Ref> hold(t->target);
            t->fn(elapsed);
        }
        if (!t->removed && !t->paused && t->generation == gen && t->interval > 0.f && t->remaining <= frame)
            push({t->remaining, t->seq, t->generation, t});
    }

    // Carry the times over into the next frame.
    auto carry = [frame](Timer* t) {
        if (t->removed || t->paused) return;
        t->remaining -= frame;
        t->lastFire -= frame;
    };
    if constexpr (outermost) {
        for (auto& t : _timers) {
            if (!t->counted) continue;
            t->counted = false;
            carry(t.get());
        }
    } else {
        for (Timer* t : live) carry(t);
    }
    if (_anyFresh) {
        for (auto& t : _timers) t->fresh = false;
        _anyFresh = false;
    }
    --_frameDepth;
    _inUpdate = false;
    compact();
}

}  // namespace sky

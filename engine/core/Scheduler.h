#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace sky {

class Ref;

using SchedulerFunc = std::function<void(float)>;
/// A per-frame update called with its target, for the common case that needs no closure.
using SchedulerUpdateFn = void (*)(Ref* target, float dt);

/// Per-frame updates and timers, keyed by (target, key). Targets are not retained: a node
/// unschedules everything when it is cleaned up or destroyed. Each target is retained for the
/// duration of its callback, so a callback that removes its own node is safe.
///
/// In a frame: first every per-frame update (by priority, then order of scheduling), then the
/// timers in the order they fall due within the frame; timers due at the same moment run in
/// the order they were first scheduled. A timer whose interval is shorter than the frame fires
/// as many times as it fell due (the remainder carries over). Timers and updates added during
/// a frame start counting at the next frame.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Timer: first call after delay (after interval when delay is 0), then every interval;
    /// repeat n gives n + 1 calls (kRepeatForever: endless); interval 0 fires every frame. The
    /// callback gets the time since its previous call. An existing (target, key) keeps its
    /// elapsed time, remaining calls and delay, and only takes the new interval.
    void schedule(SchedulerFunc callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    /// Per-frame update; lower priority runs first. Scheduling an existing one again is ignored.
    void scheduleUpdate(Ref* target, SchedulerFunc callback, int priority, bool paused);
    void scheduleUpdate(Ref* target, SchedulerUpdateFn callback, int priority, bool paused);
    void unscheduleUpdate(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    /// Paused targets keep their timers' elapsed time.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// Queues fn to run on the game thread at the start of the next frame (thread-safe).
    void performFunctionInMainThread(std::function<void()> fn);
    /// Runs the queued functions, including any they queue for the next frame only.
    void runFunctionsFromMainThread() {
        if (_queued.load(std::memory_order_acquire)) runQueued();  // most frames have none
    }

    /// One frame of updates and timers.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    struct Due;
    Timer* findTimer(const Ref* target, const std::string& key) const;
    void addUpdate(std::unique_ptr<UpdateEntry> entry);
    void compact();
    void runQueued();
    struct FrameLists;
    template <bool outermost>
    void runFrame(FrameLists& lists, float dt);

    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<Timer>> _timers;
    // A frame's working lists, kept so that a frame allocates nothing once they have grown.
    std::unique_ptr<FrameLists> _frameLists;
    int _frameDepth = 0;  // a frame run from a callback of a frame gets lists of its own
    std::unordered_map<const Ref*, int> _timerCount;
    uint64_t _nextSeq = 0;
    bool _inUpdate = false;
    bool _needsCompact = false;
    bool _anyFresh = false;       // a timer was added during a frame: its end clears their marks
    bool _updatesChanged = true;  // the outermost frame's list of updates must be made again

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    // Set under the lock with every push: a frame with nothing queued skips the lock.
    std::atomic<bool> _queued{false};
};

}  // namespace sky

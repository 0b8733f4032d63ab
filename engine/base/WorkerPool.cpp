/*
 * Runs queued jobs on a fixed set of threads. Submitted work passes through enqueue into a shared
 * queue, and each thread loops in run, taking the oldest job. Queue, stop flag and running count
 * are guarded by one mutex.
 */
#include "engine/base/WorkerPool.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace sky {

WorkerPool::WorkerPool(unsigned threads) {
    threads = std::max(threads, 1u);
    _threads.reserve(threads);
    // Set before the first thread starts, since each one counts itself down on leaving. The
    // lambdas capture the state and not the pool, which a detached thread may outlive.
    _state->running = threads;
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([state = _state] { run(state); });
}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped;
    bool ended = false;
    {
        std::unique_lock lock(_state->mutex);
        _state->stopping = true;
        dropped.swap(_state->queue);
        _state->wake.notify_all();
        // Waiting releases the mutex, which the workers need to see the flag and count down.
        ended = _state->ended.wait_for(lock, kStopWait, [this] { return _state->running == 0; });
    }
    if (ended) {
        for (auto& t : _threads) t.join();
    } else {
        log(LogPriority::Error, "skyrend", "a worker is still busy after %lld ms; leaving it behind",
            static_cast<long long>(kStopWait.count()));
        for (auto& t : _threads) t.detach();
    }
    // `dropped` goes last, outside the lock: its tasks break their promises as they are freed.
}

unsigned WorkerPool::spareThreads(unsigned cap) {
    const unsigned cores = std::thread::hardware_concurrency();
    // With 8 cores and a cap of 4 this gives 4; an unknown core count, reported as 0, gives 1.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, std::max(cap, 1u));
}

void WorkerPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_state->mutex);
        _state->queue.push_back(std::move(job));
    }
    _state->wake.notify_one();
}

void WorkerPool::run(const std::shared_ptr<State>& state) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (state->stopping) {
                --state->running;
                state->ended.notify_all();
                return;
            }
            job = std::move(state->queue.front());
            state->queue.pop_front();
        }
        // Runs unlocked, so other threads can queue and take jobs meanwhile.
        job();
    }
}

}  // namespace sky

#include "engine/base/WorkerPool.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace sky {

WorkerPool::WorkerPool(unsigned threads) {
    threads = std::max(threads, 1u);
    threads_.reserve(threads);
    state_->running = threads;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([state = state_] { run(state); });
}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped;
    bool ended = false;
    {
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        dropped.swap(state_->queue);
        state_->wake.notify_all();
        ended = state_->ended.wait_for(lock, kStopWait, [this] { return state_->running == 0; });
    }
    if (ended) {
        for (auto& t : threads_) t.join();
    } else {
        log(LogPriority::Error, "skyrend", "a worker is still busy after %lld ms; leaving it behind",
            static_cast<long long>(kStopWait.count()));
        for (auto& t : threads_) t.detach();
    }
    // `dropped` goes last, outside the lock: its tasks break their promises as they are freed.
}

unsigned WorkerPool::spareThreads(unsigned cap) {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, std::max(cap, 1u));
}

void WorkerPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

void WorkerPool::run(const std::shared_ptr<State>& state) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
            if (state->stopping) {
                --state->running;
                state->ended.notify_all();
                return;
            }
            job = std::move(state->queue.front());
            state->queue.pop_front();
        }
        job();
    }
}

}  // namespace sky

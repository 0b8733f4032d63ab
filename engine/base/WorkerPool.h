#pragma once
// A few background threads for work that must not hold up a frame (decoding pictures). Jobs may
// not touch the node tree or log through a sink; they hand their result back through a future.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace sky {

class WorkerPool {
public:
    /// `threads` below 1 counts as 1.
    explicit WorkerPool(unsigned threads);
    /// Drops the jobs not yet started (their futures report a broken promise) and waits for the
    /// ones running, but no longer than `kStopWait`: a thread still busy then is left to finish
    /// on its own (one log line), so that an exit never hangs on a stuck job.
    ~WorkerPool();
    static constexpr std::chrono::milliseconds kStopWait{2000};
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The pool for a machine's spare cores: one less than it has, at least one, at most `cap`.
    static unsigned spareThreads(unsigned cap);

    /// Queues `job` (first in, first out) and returns the future of its result.
    template <class F>
    auto submit(F job) -> std::future<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        std::future<R> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

    unsigned threadCount() const { return static_cast<unsigned>(_threads.size()); }

private:
    // Shared with the threads, so one left running outlives the pool safely.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable ended;
        std::deque<std::function<void()>> queue;
        bool stopping = false;
        unsigned running = 0;  // threads not yet returned
    };
    void enqueue(std::function<void()> job);
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> _state = std::make_shared<State>();
    std::vector<std::thread> _threads;
};

}  // namespace sky

#pragma once
// A few background threads for work that must not hold up a frame (decoding pictures). Jobs may
// not touch the node tree or log through a sink; they hand their result back through a future.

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
    /// ones running.
    ~WorkerPool();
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

    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

private:
    void enqueue(std::function<void()> job);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace sky

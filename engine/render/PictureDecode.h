#pragma once
// One picture file's pixels, decoded once by whoever comes first: a worker, or the thread that
// needs them now (so waiting never depends on a worker being free, or running at all).

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/render/Image.h"

namespace sky {

class PictureDecode {
public:
    /// `fullPath` is read when the decode runs.
    explicit PictureDecode(std::string fullPath) : _path(std::move(fullPath)) {}

    /// A worker's turn: decodes unless someone already has.
    void run();
    /// The pixels (empty when the file could not be read or decoded), decoding them here if no
    /// one has started, or waiting for the one who has. Once: the pixels move out.
    Image take();
    bool isDone() const { return _state.load(std::memory_order_acquire) == kDone; }
    /// True when no one has started: the caller decodes the file itself (straight into a
    /// texture) and this decode never runs.
    bool takeOver() { return claim(); }
    /// Handed to the workers (or held for them): a renderer that does not wait leaves it to them.
    void markQueued() { _queued.store(true, std::memory_order_relaxed); }
    bool isQueued() const { return _queued.load(std::memory_order_relaxed); }

private:
    enum : int { kQueued, kRunning, kDone };
    bool claim();
    void decodeAndPublish();

    std::string _path;
    Image _pixels;
    DecodeNotes _notes;
    std::atomic<int> _state{kQueued};
    std::atomic<bool> _queued{false};
    std::mutex _mutex;
    std::condition_variable _doneSignal;
};

}  // namespace sky

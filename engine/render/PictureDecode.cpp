#include "engine/render/PictureDecode.h"

#include "engine/base/FileUtils.h"

namespace sky {

bool PictureDecode::claim() {
    int expected = kQueued;
    return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void PictureDecode::decodeAndPublish() {
    Image image;
    DecodeNotes notes;
    image.decode(FileUtils::getInstance()->getDataFromFile(path_), notes);
    {
        std::lock_guard lock(mutex_);
        pixels_ = std::move(image);
        notes_ = std::move(notes);
        state_.store(kDone, std::memory_order_release);
    }
    doneSignal_.notify_all();
}

void PictureDecode::run() {
    if (claim()) decodeAndPublish();
}

Image PictureDecode::take() {
    if (claim()) decodeAndPublish();
    std::unique_lock lock(mutex_);
    doneSignal_.wait(lock, [this] { return state_.load(std::memory_order_acquire) == kDone; });
    // Told here, on the taker's thread: workers keep out of the log. A failed decode has its own line.
    if (!pixels_.empty()) Image::logWarnings(notes_, path_);
    return std::move(pixels_);
}

}  // namespace sky

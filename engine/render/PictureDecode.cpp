#include "engine/render/PictureDecode.h"

#include "engine/base/FileUtils.h"

namespace sky {

bool PictureDecode::claim() {
    int expected = kQueued;
    return _state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void PictureDecode::decodeAndPublish() {
    Image image;
    DecodeNotes notes;
    image.decode(FileUtils::getInstance()->getDataFromFile(_path), notes);
    {
        std::lock_guard lock(_mutex);
        _pixels = std::move(image);
        _notes = std::move(notes);
        _state.store(kDone, std::memory_order_release);
    }
    _doneSignal.notify_all();
}

void PictureDecode::run() {
    if (claim()) decodeAndPublish();
}

Image PictureDecode::take() {
    if (claim()) decodeAndPublish();
    std::unique_lock lock(_mutex);
    _doneSignal.wait(lock, [this] { return _state.load(std::memory_order_acquire) == kDone; });
    // Told here, on the taker's thread: workers keep out of the log. A failed decode has its own line.
    if (!_pixels.empty()) Image::logWarnings(_notes, _path);
    return std::move(_pixels);
}

}  // namespace sky

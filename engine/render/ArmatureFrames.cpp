/*
 * Resolves the frame pictures of an armature export into sprite frames, once, in the constructor.
 * The result is a table with the same indices as the export's movements and frames, where null
 * marks a picture that is no file. Afterwards the table is only read, and isCurrent compares the
 * stored root generation with the present one.
 */
#include "engine/render/ArmatureFrames.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace sky {

ArmatureFrames::ArmatureFrames(std::shared_ptr<const ArmatureData> data) : _data(std::move(data)) {
    FileUtils* files = FileUtils::getInstance();
    _rootGeneration = files->getRootGeneration();
    if (!_data) return;
    // Movements share pictures: one frame per file.
    std::unordered_map<std::string, SpriteFrame*> byImage;
    _files.resize(_data->movements.size());
    for (size_t m = 0; m < _data->movements.size(); ++m) {
        const std::vector<ArmatureFrameData>& frames = _data->movements[m].frames;
        _files[m].resize(frames.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            const std::string& image = frames[f].image;
            // Only the first use of a name is fresh, so a missing picture is also looked for just
            // once; later frames reuse the stored null.
            auto [it, fresh] = byImage.try_emplace(image, nullptr);
            if (fresh && files->isFileExist(image)) {
                Texture2D* t = TextureCache::getInstance()->addImage(image);
                it->second = SpriteFrame::createWithTexture(
                    t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
            }
            SpriteFrame* frame = it->second;
            _files[m][f] = frame;
            if (!frame) {
                _allFiles = false;
                continue;
            }
            const Size s = frame->getOriginalSize();
            // Width and height grow separately: pictures of 100 x 20 and 30 x 80 give 100 x 80, a
            // size neither has.
            _largest = Size(std::max(_largest.width, s.width), std::max(_largest.height, s.height));
        }
    }
}

SpriteFrame* ArmatureFrames::file(size_t movement, size_t frame) const {
    if (movement >= _files.size() || frame >= _files[movement].size()) return nullptr;
    return _files[movement][frame].get();
}

bool ArmatureFrames::isCurrent() const {
    return FileUtils::getInstance()->getRootGeneration() == _rootGeneration;
}

}  // namespace sky

#include "engine/render/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PlistAtlas.h"
#include "engine/render/TextureCache.h"

namespace sky {

namespace {

SpriteFrameCache* instance = nullptr;

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    if (_failedFiles.count(plist)) return false;  // said once already
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plist)) {
        SKY_LOGE("atlas not found: %s", plist.c_str());
        _failedFiles.insert(plist);
        return false;
    }
    std::string error;
    auto atlas = parsePlistAtlas(files->getStringFromFile(plist), error);
    if (!atlas) {
        SKY_LOGE("atlas unreadable: %s: %s", plist.c_str(), error.c_str());
        _failedFiles.insert(plist);
        return false;
    }
    std::string texFile = texturePath;
    if (texFile.empty()) {
        // The metadata names the picture relative to the plist's own folder.
        texFile = atlas->textureFileName.empty() ? plist.substr(0, plist.rfind('.')) + ".png"
                                                 : folderOf(plist) + atlas->textureFileName;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texFile);
    // Only a missing picture has no size to check frames against; one still decoding has its own.
    const bool sizeless = texture == Texture2D::placeholder();
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    int outside = 0;
    for (const auto& f : atlas->frames) {
        if (sizeless) {
            _frames[f.name] = SpriteFrame::createWithTexture(texture, Rect(0, 0, texW, texH), f.name);
            continue;
        }
        // A frame that does not lie in its texture is left out: its sprites show the placeholder.
        if (f.rect.getMaxX() > texW || f.rect.getMaxY() > texH) {
            // One line names the first; a texture that is all wrong must not flood the log.
            if (outside++ == 0)
                SKY_LOGE("atlas %s: frame %s lies outside its %dx%d texture", plist.c_str(), f.name.c_str(),
                         texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        _frames[f.name] =
            SpriteFrame::createPacked(texture, f.rect, f.rotated, f.offset, f.sourceSize, f.name);
    }
    if (outside > 1) SKY_LOGE("atlas %s: %d more frames lie outside its texture", plist.c_str(), outside - 1);
    _loadedFiles.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedFiles.clear();
    _failedFiles.clear();
}

}  // namespace sky

#include "engine/render/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace sky {

namespace {
TextureCache* instance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string key = keyFor(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

    Texture2D* texture = nullptr;
    if (path.empty()) {
        SKY_LOGE("image with an empty name: showing the placeholder");
    } else if (!FileUtils::getInstance()->isFileExist(path)) {
        SKY_LOGE("image not found: %s (showing the placeholder)", path.c_str());
    } else {
        Image image;
        if (image.decode(FileUtils::getInstance()->getDataFromFile(path))) {
            texture = Texture2D::createWithImage(std::move(image), path);
            ++loads_;
        } else {
            SKY_LOGE("image unreadable: %s (showing the placeholder)", path.c_str());
        }
    }
    if (!texture) texture = Texture2D::placeholder();
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(keyFor(path));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) { textures_.erase(keyFor(path)); }

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace sky

#pragma once
// Pictures by file, loaded once. Keys are the resolved paths, so "a.png" and its absolute path
// share one texture.

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace sky {

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops every cached texture (tests; the textures live on while nodes hold them).
    static void destroyInstance();

    /// The cached texture for `path`, loading PNG or JPG on the first request. A missing or
    /// broken file logs one line and gives the shared placeholder (never null); the failure is
    /// remembered so the line is not repeated.
    Texture2D* addImage(const std::string& path);
    /// The cached texture, or null without loading.
    Texture2D* getTextureForKey(const std::string& path) const;
    bool contains(const std::string& path) const { return getTextureForKey(path) != nullptr; }
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    /// Number of successful loads from disk so far (a second addImage of a file does not count).
    int getLoadCount() const { return loads_; }
    size_t size() const { return textures_.size(); }

private:
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    int loads_ = 0;
};

}  // namespace sky

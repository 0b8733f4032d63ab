#pragma once
// Pictures by file, loaded once. Keys are the resolved paths, so "a.png" and its absolute path
// share one texture. addImage reads only a picture's header; its pixels are decoded on a worker
// (or by the first thread that needs them), so a loading screen shows while the rest of its
// pictures decode behind it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace sky {

class PictureDecode;
class WorkerPool;

class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops every cached texture (tests; the textures live on while nodes hold them). Decodes
    /// running are waited for; the others happen when their pixels are first needed.
    static void destroyInstance();

    TextureCache();
    ~TextureCache();

    /// The cached texture for `path`, loading PNG or JPG on the first request. Its size is known
    /// at once; its pixels may still be decoding (see Texture2D). A missing file, or one that is
    /// not a picture, logs one line and gives the shared placeholder (never null); the failure is
    /// remembered so the line is not repeated.
    Texture2D* addImage(const std::string& path);
    /// The cached texture, or null without loading.
    Texture2D* getTextureForKey(const std::string& path) const;
    bool contains(const std::string& path) const { return getTextureForKey(path) != nullptr; }
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    /// Number of pictures loaded so far (a second addImage of a file does not count).
    int getLoadCount() const { return _loads; }
    size_t size() const { return _textures.size(); }

    /// Takes in the pictures decoded so far without waiting (hosts call it once a frame, so a
    /// broken picture is reported even if nothing draws it). Returns how many are still decoding.
    size_t collectDecoded();
    /// Waits for every picture still decoding.
    void finishDecoding();

    /// Keeps the workers from starting until resumeDecoding, so that a start-up spends its first
    /// frame's time on that frame alone. Pictures needed meanwhile decode where they are needed.
    void holdDecoding();
    void resumeDecoding();

    /// Off: every picture decodes inside addImage (for comparing the two in benchmarks).
    void setBackgroundDecoding(bool on) { _background = on; }
    /// On: pictures are decoded only when their pixels are asked for, never ahead (a run that
    /// draws nothing needs only their sizes).
    void setDecodeOnDemand(bool on) { _onDemand = on; }
    /// Positive: a cached picture of at least `minBytes` that goes `frames` frames undrawn lets
    /// go of its renderer copy (it stays cached, and its next draw decodes it again). A run
    /// keeps only the pictures of the scenes it shows, not those of every scene it has shown.
    void setReleaseIdle(int frames, size_t minBytes) {
        _idleFrames = frames;
        _idleMinBytes = minBytes;
    }
    /// Once a frame, after drawing, when setReleaseIdle is on. Returns how many let go.
    size_t releaseIdle();

private:
    std::string keyFor(const std::string& path) const;
    Texture2D* load(const std::string& path, const std::string& fullPath);
    void schedule(std::shared_ptr<PictureDecode> job);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    // Names already found under the current resource root, with their texture in _textures:
    // asking again for a picture costs one lookup, not a path resolution.
    std::unordered_map<std::string, Texture2D*> _byName;
    unsigned _byNameRoot = 0;
    std::vector<RefPtr<Texture2D>> _decoding;
    std::vector<std::shared_ptr<PictureDecode>> _held;
    std::unique_ptr<WorkerPool> _workers;
    int _loads = 0;
    bool _background = true;
    bool _holding = false;
    bool _onDemand = false;
    int _idleFrames = 0;
    size_t _idleMinBytes = 0;
};

}  // namespace sky

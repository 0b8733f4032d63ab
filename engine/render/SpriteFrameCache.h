#pragma once
// Every named frame of the loaded atlases, in one namespace (names are global across atlases).

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace sky {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Loads the frames of a ".plist" atlas; `texturePath` overrides the texture named in the
    /// file's metadata (resolved next to the plist when relative to it). An atlas already held is
    /// ignored. A missing or malformed file logs one line and adds nothing; returns false then,
    /// and again without a line when it is asked for once more.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath = {});
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Adds or replaces one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or null (no log line; callers that draw use Sprite, which logs and shows the
    /// placeholder).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    size_t size() const { return _frames.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_set<std::string> _loadedFiles;
    std::unordered_set<std::string> _failedFiles;
};

}  // namespace sky

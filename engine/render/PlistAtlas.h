#pragma once
// Reading ".plist" sprite atlases (docs/FORMATS.md): our own plain one and the property-list
// sprite-sheet formats 0 to 3 that common packers write, with rotated and trimmed frames.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace sky {

struct PlistAtlas {
    struct Frame {
        std::string name;
        Rect rect;             ///< where the pixels lie in the texture, y down from the top left
        bool rotated = false;  ///< stored turned 90 degrees clockwise (rect is then h x w)
        Vec2 offset;           ///< the trimmed picture's centre from the original's centre, y up
        Size sourceSize;       ///< the untrimmed picture's size
    };
    std::vector<Frame> frames;
    std::string textureFileName;  ///< from the metadata; may be empty
};

/// Parses the XML text. On failure returns nothing and sets `error` to a one-line reason.
std::optional<PlistAtlas> parsePlistAtlas(const std::string& xml, std::string& error);

/// Parses "{{x,y},{w,h}}" with finite numbers, w and h > 0, x and y >= 0; false otherwise.
bool parsePlistRect(const std::string& text, Rect& out);

}  // namespace sky

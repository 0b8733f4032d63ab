#pragma once
// Reading the ".plist" atlas format (docs/FORMATS.md): frame names with pixel rectangles.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace sky {

struct PlistAtlas {
    struct Frame {
        std::string name;
        Rect rect;  ///< pixels, y down from the top left
    };
    std::vector<Frame> frames;
    std::string textureFileName;  ///< from the metadata; may be empty
};

/// Parses the XML text. On failure returns nothing and sets `error` to a one-line reason.
std::optional<PlistAtlas> parsePlistAtlas(const std::string& xml, std::string& error);

/// Parses "{{x,y},{w,h}}"; false when malformed.
bool parsePlistRect(const std::string& text, Rect& out);

}  // namespace sky

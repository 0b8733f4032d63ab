#pragma once
// Shelf packing of atlas frames, and the property-list text that describes them.
#include <string>
#include <vector>

namespace artgen {

struct PackedRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects;  // in the input order
};

/// Packs boxes (name, w, h) into the narrowest of 512/1024/2048 wide sheets that keeps
/// the height within 2048; a 2 px gap keeps filtered edges from bleeding. Empty on failure.
PackResult packAtlas(const std::vector<PackedRect>& boxes);

/// The ".plist" text for a packed atlas whose texture is `textureFileName`.
std::string atlasPlist(const PackResult& packed, const std::string& textureFileName);

}  // namespace artgen

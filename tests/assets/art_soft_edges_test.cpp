// Pictures the catalog flags as soft (lights and clouds laid over the sea) are clear along
// their whole border in the built tree, so no rectangle edge ever shows around them.
#include "assets/art/draw/Families.h"
#include "engine/render/Image.h"
#include "engine/render/PlistAtlas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

// Every path in this file is joined to this root, so the tests read the built resources and not
// the sources.
const std::string kRoot = SKYREND_TEST_RESOURCES;

// A file that cannot be opened gives an empty vector and no error here; the failure shows at the
// caller's decode or parse check.
std::vector<unsigned char> bytesOf(const std::string& relative) {
    std::ifstream in(kRoot + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

// The most opaque pixel on the region's outermost rows and columns.
int borderAlpha(const sky::Image& image, Region r) {
    int most = 0;
    // The first loop walks the top and bottom rows, the second the left and right columns. Corners
    // are read twice, which does not change a maximum.
    for (int x = r.x; x < r.x + r.w; ++x)
        for (int y : {r.y, r.y + r.h - 1}) most = std::max<int>(most, image.pixel(x, y)[3]);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x : {r.x, r.x + r.w - 1}) most = std::max<int>(most, image.pixel(x, y)[3]);
    return most;
}

TEST(SoftPictures, TheLightsAndCloudsOverTheSeaAreFlagged) {
    artgen::Catalog catalog;
    art::addAll(catalog);
    std::set<std::string> soft;
    for (const auto& p : catalog.pictures())
        if (p.soft) soft.insert(p.name);
    for (const char* name : {"Item/fx/SaoGuang_00.png", "CJ_yun01.png", "CJ_yun02.png"})
        EXPECT_TRUE(soft.count(name)) << name << " is laid over the sea and must be soft";
}

TEST(SoftPictures, OutermostRowsAndColumnsAreClear) {
    artgen::Catalog catalog;
    art::addAll(catalog);
    // Both maps are keyed by the atlas path, so an atlas is parsed and its texture decoded once,
    // however many soft pictures it holds.
    std::map<std::string, sky::Image> textures;
    std::map<std::string, sky::PlistAtlas> atlases;
    int checked = 0;
    for (const auto& p : catalog.pictures()) {
        if (!p.soft) continue;
        SCOPED_TRACE(p.name);
        // A picture without an atlas is a file of its own, so its border is that of the whole
        // image.
        if (p.atlas.empty()) {
            sky::Image image;
            ASSERT_TRUE(image.decode(bytesOf(p.name))) << "build the resources first";
            EXPECT_EQ(borderAlpha(image, {0, 0, image.width(), image.height()}), 0);
        } else {
            if (!atlases.count(p.atlas)) {
                std::string error;
                const std::string xml = [&] {
                    const auto b = bytesOf(p.atlas);
                    return std::string(b.begin(), b.end());
                }();
                auto parsed = sky::parsePlistAtlas(xml, error);
                ASSERT_TRUE(parsed) << error;
                atlases[p.atlas] = *parsed;
                // Dropping six characters removes ".plist": "a/b.plist" becomes "a/b.png", the
                // texture beside it.
                const std::string texture = p.atlas.substr(0, p.atlas.size() - 6) + ".png";
                ASSERT_TRUE(textures[p.atlas].decode(bytesOf(texture))) << texture;
            }
            // Without this flag a picture missing from its atlas would be compared with nothing
            // and pass unnoticed.
            bool found = false;
            for (const auto& f : atlases[p.atlas].frames) {
                if (f.name != p.name) continue;
                found = true;
                const Region r{int(f.rect.origin.x), int(f.rect.origin.y), int(f.rect.size.width),
                               int(f.rect.size.height)};
                EXPECT_EQ(borderAlpha(textures[p.atlas], r), 0);
            }
            EXPECT_TRUE(found) << "not in " << p.atlas;
        }
        ++checked;
    }
    // An empty catalog, or one with no soft picture, would skip the whole loop body, so at least
    // one check is required.
    EXPECT_GT(checked, 0);
}

}  // namespace

// Atlases as sprite-sheet packers write them: every format, rotated and trimmed frames, drawn
// pixel for pixel like the same picture unpacked.
#include <cstring>
#include <fstream>
#include <sstream>

#include "RenderTestSupport.h"

namespace sky::test {
namespace {

// A 24 x 16 picture whose pixels all differ, with clear margins: 3 left, 2 top, 6 right, 3 bottom.
constexpr int kW = 24, kH = 16, kCx = 3, kCy = 2, kCw = 15, kCh = 11;

// Only the trimmed area is filled; the margins stay as the new Image leaves them. Red grows by 9 a
// column (67 at x 3 to 193 at x 17) and green by 17 a row (64 at y 2 to 234 at y 12). Neither
// wraps, so a shifted, mirrored or turned copy shows up as different pixels.
Image original() {
    Image img(kW, kH);
    for (int y = kCy; y < kCy + kCh; ++y)
        for (int x = kCx; x < kCx + kCw; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(40 + x * 9), p[1] = uint8_t(30 + y * 17), p[2] = uint8_t((x * 7 + y * 13) % 256),
            p[3] = 255;
        }
    return img;
}

// The texture: the trimmed picture as it is at (1, 1), and turned clockwise at (20, 1).
Image packedTexture() {
    const Image src = original();
    Image tex(40, 40);
    for (int y = 0; y < kCh; ++y)
        for (int x = 0; x < kCw; ++x) {
            std::memcpy(tex.pixel(1 + x, 1 + y), src.pixel(kCx + x, kCy + y), 4);
            // The clockwise turn makes the bottom row the left column: trimmed (0, 0) lands on
            // (30, 1) and trimmed (0, 10) on (20, 1). This copy covers 11 x 15 pixels from x 20,
            // clear of the upright one, which ends at x 15.
            std::memcpy(tex.pixel(20 + (kCh - 1 - y), 1 + x), src.pixel(kCx + x, kCy + y), 4);
        }
    return tex;
}

// `frame` goes unescaped into the dict of pic.png, so a caller can even close that dict and open a
// sibling entry, as the "unknown format" row does. A negative format leaves the format key out.
std::string plist(const std::string& frame, int format) {
    std::string meta = "<key>textureFileName</key><string>sheet.png</string>";
    if (format >= 0) meta += "<key>format</key><integer>" + std::to_string(format) + "</integer>";
    return "<?xml version=\"1.0\"?><plist "
           "version=\"1.0\"><dict><key>frames</key><dict><key>pic.png</key><dict>" +
           frame + "</dict></dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
}

std::string str(const char* key, const std::string& v) {
    return "<key>" + std::string(key) + "</key><string>" + v + "</string>";
}
// The value is text, so a row can put nan where a real belongs.
std::string num(const char* key, const std::string& v) {
    return "<key>" + std::string(key) + "</key><real>" + v + "</real>";
}
std::string flag(const char* key, bool v) {
    return "<key>" + std::string(key) + "</key>" + (v ? "<true/>" : "<false/>");
}

// Offset of the trimmed centre from the original's centre (y up): (-1.5, 0.5).
const std::string kOffset = "{-1.5,0.5}", kSource = "{24,16}", kColorRect = "{{3,2},{15,11}}";

struct Case {
    const char* name;
    std::string xml;
};

// Each row describes the same trimmed picture. Rotated rows point at (20, 1) but still give the
// unturned size, 15 x 11, though the texture holds 11 x 15 there. The row without an offset needs
// it worked out from the colour rect: 3 + 7.5 - 12 = -1.5 and 8 - (2 + 5.5) = 0.5. Format 0 has a
// negative original height, which must still read as 16.
std::vector<Case> cases() {
    return {
        {"format 0", plist(num("x", "1") + num("y", "1") + num("width", "15") + num("height", "11") +
                               num("offsetX", "-1.5") + num("offsetY", "0.5") + num("originalWidth", "24") +
                               num("originalHeight", "-16"),
                           0)},
        {"format 1",
         plist(str("frame", "{{1,1},{15,11}}") + str("offset", kOffset) + str("sourceSize", kSource), 1)},
        {"format 2 rotated",
         plist(str("frame", "{{20,1},{15,11}}") + str("offset", kOffset) + flag("rotated", true) +
                   str("sourceColorRect", kColorRect) + str("sourceSize", kSource),
               2)},
        {"format 2 colour rect only",
         plist(str("frame", "{{1,1},{15,11}}") + flag("rotated", false) + str("sourceColorRect", kColorRect) +
                   str("sourceSize", kSource),
               2)},
        {"format 3 rotated", plist(str("textureRect", "{{20,1},{15,11}}") + str("spriteOffset", kOffset) +
                                       flag("textureRotated", true) + str("spriteSize", "{15,11}") +
                                       str("spriteSourceSize", kSource) + "<key>aliases</key><array/>",
                                   3)},
    };
}

TEST_F(RenderTest, PackedFramesDrawLikeTheirUnpackedPicture) {
    writePng("ui/sheet.png", packedTexture());
    writePng("ui/whole.png", original());
    struct Pose {
        const char* name;
        float rotation;
        float scale;
        bool flipX, flipY;
    };
    // The margins are uneven, so a flip has to mirror the trim offset along with the pixels:
    // flipped in x, the visible part starts 6 from the left instead of 3.
    const Pose poses[] = {{"plain", 0, 1, false, false},
                          {"flipped x", 0, 1, true, false},
                          {"flipped y", 0, 1, false, true},
                          {"turned and doubled", 90, 2, false, false},
                          {"tilted", 30, 1, true, false}};
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The atlases all name their frame pic.png, so a cache kept from the last round could
        // answer with the wrong one.
        SpriteFrameCache::destroyInstance();
        const std::string file = writeFile("ui/sheet" + std::to_string(n++) + ".plist", c.xml);
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file));
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("pic.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), Size(kW, kH));
        for (const Pose& p : poses) {
            SCOPED_TRACE(p.name);
            Image want, got;
            // Pass 0 draws the whole picture into `want`, pass 1 the packed frame into `got`.
            // Centred on (101, 203), a 24 x 16 sprite has its edges on whole coordinates (89 and
            // 195), which lets the unturned poses match exactly.
            for (int packed = 0; packed < 2; ++packed) {
                Sprite* s =
                    packed ? Sprite::createWithSpriteFrameName("pic.png") : Sprite::create("ui/whole.png");
                s->setPosition(101, 203);
                s->setRotation(p.rotation);
                s->setScale(p.scale);
                s->setFlippedX(p.flipX);
                s->setFlippedY(p.flipY);
                // A trimmed frame must report the full 24 x 16, not its 15 x 11, or anchors and
                // layout would shift.
                EXPECT_EQ(s->getContentSize(), Size(kW, kH));
                (packed ? got : want) = drawFrame(s);
            }
            ASSERT_EQ(got.width(), want.width());
            // Counts pixels, not channels: a pixel adds one however many of its four bytes differ.
            int differing = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    differing += std::memcmp(got.pixel(x, y), want.pixel(x, y), 4) != 0;
            // Turned or scaled copies of a smaller source round their edges differently; a frame
            // one pixel off would differ over its whole area.
            if (p.rotation != 0)
                EXPECT_LE(differing, 160);
            else
                EXPECT_EQ(differing, 0);
        }
    }
    // The list is not cleared between rounds, so this covers the loading and drawing of each atlas
    // above.
    EXPECT_EQ(errors_.size(), 0u);
}

TEST_F(RenderTest, AtlasRectanglesThatCannotBeDrawnAreRejected) {
    writeSolidPng("ui/sheet.png", 40, 40, Color4B(255, 0, 0, 255));
    // `atlasLoads` separates a plist refused as a whole from one that loads without its bad frame.
    // 1e39 is beyond the range of a float and so becomes infinite. The edge rows are measured
    // against the 40 x 40 texture: 36 + 8 = 44 is too wide, and a turned 12 x 8 frame is 12 high,
    // so 30 + 12 = 42 is too low although 30 + 8 would fit.
    const struct {
        const char* name;
        std::string frames;
        bool atlasLoads;
        const char* line;
    } bad[] = {
        {"not a number", str("frame", "{{0,0},{nan,8}}"), false, "unreadable"},
        {"infinite", str("frame", "{{0,0},{8,1e39}}"), false, "unreadable"},
        {"infinite offset", str("frame", "{{0,0},{8,8}}") + str("offset", "{inf,0}"), false, "unreadable"},
        {"format 0 not a number", num("x", "0") + num("y", "0") + num("width", "nan") + num("height", "8"),
         false, "unreadable"},
        {"unknown format", str("frame", "{{0,0},{8,8}}") + "</dict><key>x</key><dict>", false, "unreadable"},
        {"past the right edge", str("frame", "{{36,0},{8,8}}"), true, "outside"},
        {"rotated past the bottom", str("frame", "{{0,30},{12,8}}") + flag("rotated", true), true, "outside"},
    };
    int n = 0;
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        SpriteFrameCache::destroyInstance();
        // Only the "unknown format" row states a format; the others leave the key out, whether
        // they use the frame string or the separate x, y, width and height.
        std::string xml = plist(c.frames, std::strcmp(c.name, "unknown format") == 0 ? 4 : -1);
        const std::string file = writeFile("ui/bad" + std::to_string(n++) + ".plist", xml);
        EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file), c.atlasLoads);
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("pic.png"), nullptr);
        // Together with the total below: one line is logged, and it is the expected one.
        EXPECT_EQ(errorsMentioning(c.line), 1);
        EXPECT_EQ(errors_.size(), 1u);
    }

    // A frame at x 5000 with a NaN width, found by fuzzing: one line, and its sprite still draws.
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                     "/tests/render/inputs/plist_nan_width_outside_texture.plist");
    std::stringstream text;
    text << in.rdbuf();
    // A file that failed to open would also give empty text, and the refusals below would then
    // prove nothing.
    ASSERT_FALSE(text.str().empty());
    errors_.clear();
    SpriteFrameCache::destroyInstance();
    EXPECT_FALSE(
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeFile("ui/nan.plist", text.str())));
    // Its second use (the battle adds the menu's atlases again) remembers the failure.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/nan.plist"));
    EXPECT_EQ(errorsMentioning("atlas unreadable: ui/nan.plist"), 1);
    // The name has no loaded frame behind it, yet a usable sprite must come back, since the next
    // lines position and draw it.
    Sprite* s = Sprite::createWithSpriteFrameName("b_chongxinkaishi01.png");
    s->setPosition(320, 480);
    drawFrame(s);
}

}  // namespace
}  // namespace sky::test

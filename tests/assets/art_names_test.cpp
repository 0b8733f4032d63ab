// Every picture name the game can form (assets/art/names.txt) exists in the built Resources
// tree and loads through the engine's own decoders: images decode, atlas frames are where
// their plist says, armature exports parse and name pictures that load.
#include "engine/render/ArmatureData.h"
#include "engine/render/Image.h"
#include "engine/render/PlistAtlas.h"
#include "tools/artgen/NameList.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using artgen::NameEntry;

// Checks the built Resources tree against the name list, and the list's parser against small texts
// of its own. The ArtTree tests share one parsed list and read files by paths relative to this
// root, through helpers that turn a failed read into an empty result for the test to notice.
// Files, atlas frames and armatures are checked each by their own test, followed by tests of sizes
// and colours. The ArtNameList tests need no built resources.
const std::string kRoot = SKYREND_TEST_RESOURCES;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers test
// for emptiness and need no separate error.
std::vector<unsigned char> bytesOf(const std::string& relative) {
    std::ifstream in(kRoot + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string textOf(const std::string& relative) {
    const auto b = bytesOf(relative);
    return {b.begin(), b.end()};
}

sky::Image imageOf(const std::string& relative) {
    sky::Image image;
    // The result of decoding is not passed on; callers look at whether the image is empty.
    image.decode(bytesOf(relative));
    return image;
}

const artgen::NameList& names() {
    // Parsed on first use and shared by the tests after that. A parse error stays in the list,
    // where SetUp reports it.
    static const artgen::NameList list =
        artgen::loadNameList(std::string(SKYREND_SOURCE_DIR) + "/assets/art/names.txt");
    return list;
}

// The slash is kept so that a file name can be appended directly: "UI/plane_01.plist" gives "UI/",
// and a path with no folder gives "".
std::string dirOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is taken. The cut is then at the
    // first dot: "Item/Ef_YinDao.ExportJson" gives "Ef_YinDao".
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.find('.'));
}

class ArtTree : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a broken list or an unbuilt tree
    // gives one clear message. One atlas stands for the whole build.
    void SetUp() override {
        ASSERT_EQ(names().error, "");
        ASSERT_FALSE(names().entries.empty());
        ASSERT_TRUE(std::filesystem::exists(kRoot + "/UI/plane_01.plist"))
            << "build the resources first: cmake --build <dir> --target resources";
    }
};

TEST_F(ArtTree, EveryListedFileExistsAndLoads) {
    for (const auto& e : names().entries) {
        if (e.kind != NameEntry::Kind::File) continue;
        SCOPED_TRACE(e.name);
        const auto bytes = bytesOf(e.name);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        if (e.name.ends_with(".ttf")) {
            // A TrueType file opens with version 1.0 as four big-endian bytes: 0, 1, 0, 0.
            const bool sfnt =
                bytes.size() > 4 && bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0;
            EXPECT_TRUE(sfnt) << "not a TrueType font";
        } else if (e.name.ends_with(".otf")) {
            // The size is tested first, so the four-byte range never reaches past the end of the
            // vector.
            EXPECT_TRUE(bytes.size() > 4 && std::string(bytes.begin(), bytes.begin() + 4) == "OTTO")
                << "not an OpenType font";
        } else {
            sky::Image image;
            EXPECT_TRUE(image.decode(bytes)) << "does not decode";
        }
    }
}

TEST_F(ArtTree, EveryFrameIsInItsAtlasInsideTheTexture) {
    std::map<std::string, std::string> owner;  // frame names share one namespace across atlases
    for (const auto& plist : names().atlases) {
        SCOPED_TRACE(plist);
        std::string error;
        const auto atlas = sky::parsePlistAtlas(textOf(plist), error);
        ASSERT_TRUE(atlas) << error;
        // Six characters are the length of ".plist": "UI/plane_01.plist" must name
        // "UI/plane_01.png". The list parser refuses an atlas with another ending, which keeps the
        // subtraction valid.
        EXPECT_EQ(dirOf(plist) + atlas->textureFileName, plist.substr(0, plist.size() - 6) + ".png");
        const sky::Image texture = imageOf(dirOf(plist) + atlas->textureFileName);
        ASSERT_FALSE(texture.empty()) << "texture does not decode";
        for (const auto& f : atlas->frames) {
            // A second emplace leaves the first owner in place, so the message names the atlas
            // that already had the frame.
            EXPECT_TRUE(owner.emplace(f.name, plist).second) << f.name << " is also in " << owner[f.name];
            EXPECT_GT(f.rect.size.width, 0) << f.name;
            EXPECT_GE(f.rect.origin.x, 0) << f.name;
            EXPECT_GE(f.rect.origin.y, 0) << f.name;
            // Equality is allowed: a frame may end exactly on the texture's edge.
            EXPECT_LE(f.rect.origin.x + f.rect.size.width, texture.width()) << f.name;
            EXPECT_LE(f.rect.origin.y + f.rect.size.height, texture.height()) << f.name;
        }
    }
    for (const auto& e : names().entries)
        if (e.kind == NameEntry::Kind::Frame) {
            // Runs after all atlases are read, so `owner` is complete. The frame must be in the
            // very atlas it is listed under, not just in some atlas.
            const auto it = owner.find(e.name);
            ASSERT_NE(it, owner.end()) << "no atlas holds " << e.name;
            EXPECT_EQ(it->second, e.atlas) << e.name;
        }
}

TEST_F(ArtTree, EveryArmatureParsesAndItsPicturesLoad) {
    // Pictures already tried, across all armatures: one shared by many frames is decoded once and
    // reported at most once.
    std::set<std::string> checked;
    for (const auto& e : names().entries) {
        if (e.kind != NameEntry::Kind::Armature) continue;
        SCOPED_TRACE(e.name);
        const std::string json = textOf(e.name);
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        ASSERT_TRUE(doc.IsObject()) << "not a JSON object";
        ASSERT_TRUE(doc.HasMember("name") && doc["name"].IsString());
        // Read from the raw JSON, because the parser below is handed the base name by the caller.
        EXPECT_EQ(std::string(doc["name"].GetString()), baseOf(e.name))
            << "the export's name must be its base name";
        std::string error;
        const auto data = sky::parseArmatureJson(json, baseOf(e.name), error);
        ASSERT_TRUE(data) << error;
        ASSERT_FALSE(data->movements.empty());
        // Listed movements must exist in the export; further ones are allowed, and the loop below
        // checks those too.
        for (const auto& wanted : e.movements)
            EXPECT_NE(data->movement(wanted), nullptr) << "no movement " << wanted;
        for (const auto& m : data->movements) {
            ASSERT_FALSE(m.frames.empty()) << m.name;
            for (const auto& f : m.frames) {
                EXPECT_GT(f.duration, 0) << m.name;
                if (checked.insert(f.image).second) {
                    EXPECT_FALSE(imageOf(f.image).empty()) << f.image << " does not load";
                }
            }
        }
    }
}

// Sizes the game's rules depend on: hit radii of half the picture's width, the digit strip's
// glyph grid (ten digits and the minus), the full-screen pictures and the HUD bars that are laid
// over each other.
TEST_F(ArtTree, SizesFitTheGameplay) {
    // Bounds are inclusive. Equal ones fix a size, as with the loading pictures at 640 by 960,
    // while 0 to 999 or an upper 9999 leaves that side nearly free.
    struct Rule {
        const char* name;  // a file, or "frame:" + atlas frame
        int minW, maxW, minH, maxH;
    };
    const Rule rules[] = {
        {"role/10011.png", 60, 80, 60, 120},         {"role/10012.png", 60, 80, 60, 120},
        {"role/10013.png", 60, 80, 60, 120},         {"role/10025.png", 140, 180, 0, 999},
        {"role/10031.png", 140, 180, 0, 999},        {"role/10033.png", 150, 200, 0, 999},
        {"role/10036.png", 150, 200, 0, 999},        {"bullet/30021.png", 16, 20, 16, 20},
        {"bullet/30025.png", 16, 20, 16, 20},        {"UI/shuzi1.png", 165, 999, 19, 19},
        {"beijing/CJ_di.jpg", 640, 9999, 960, 9999}, {"UI/loading01.jpg", 640, 640, 960, 960},
        {"UI/loading05.jpg", 640, 640, 960, 960},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.name);
        const sky::Image image = imageOf(r.name);
        ASSERT_FALSE(image.empty());
        EXPECT_GE(image.width(), r.minW);
        EXPECT_LE(image.width(), r.maxW);
        EXPECT_GE(image.height(), r.minH);
        EXPECT_LE(image.height(), r.maxH);
    }
    for (int look = 1; look <= 5; ++look) {  // every enemy shot, and the radius is the same both ways
        // Covers 30021 to 30025; the rules above give a size range for the first and last only.
        const sky::Image shot = imageOf("bullet/3002" + std::to_string(look) + ".png");
        EXPECT_EQ(shot.width(), shot.height()) << look;
    }
}

TEST_F(ArtTree, LaidOverFramesFitTheirBacks) {
    std::map<std::string, sky::Rect> frames;
    for (const auto& plist : names().atlases) {
        std::string error;
        const auto atlas = sky::parsePlistAtlas(textOf(plist), error);
        ASSERT_TRUE(atlas) << error;
        // Keyed by frame name alone, which works because another test requires names to be unique
        // across atlases.
        for (const auto& f : atlas->frames) frames[f.name] = f.rect;
    }
    // The craft's bar back is drawn at 0.8 scale under the full-size fill.
    EXPECT_LE(frames["bing_hp01.png"].size.width, frames["bing_hp02.png"].size.width * 0.8f);
    // The numbering is reversed here: the boss's 02 must fit in its 01, while the craft's 01 must
    // fit in its 02.
    EXPECT_LE(frames["BOSS_hp02.png"].size.width, frames["BOSS_hp01.png"].size.width);
    EXPECT_LE(frames["BOSS_hp02.png"].size.height, frames["BOSS_hp01.png"].size.height);
    // The boss bar, centred at the top, stays between a 7-digit score and a 7-digit distance.
    EXPECT_LE(frames["BOSS_hp01.png"].size.width, 280.0f);
    // The warning band is drawn at 1.0 across one of five lanes of the 640 wide screen.
    EXPECT_LE(frames["game_yunshi01.png"].size.width, 128.0f);
}

TEST_F(ArtTree, JpegColoursSurviveEncoding) {
    // The sea is blue: a swapped channel order in the encoder would show as a red sea.
    const sky::Image sea = imageOf("beijing/CJ_di.jpg");
    ASSERT_FALSE(sea.empty());
    // Sums over every 16th pixel both ways, about one in 256. Both sums cover the same pixels, so
    // they compare without averaging.
    double r = 0, b = 0;
    for (int y = 0; y < sea.height(); y += 16)
        for (int x = 0; x < sea.width(); x += 16) {
            r += sea.pixel(x, y)[0];
            b += sea.pixel(x, y)[2];
        }
    // The factor of two leaves no doubt about the order: with red and blue swapped, the blue sum
    // would be under half the red one.
    EXPECT_GT(b, r * 2);
}

TEST(ArtNameList, RangesExpandWithPadding) {
    struct Case {
        const char* line;
        std::vector<std::string> expected;
    };
    // The bounds' written width sets the padding, so {00009..00010} keeps five digits. With two
    // ranges in a name the last one runs fastest: b1_01, b1_02, b2_01, b2_02.
    const Case cases[] = {
        {"role/{10011..10013}.png", {"role/10011.png", "role/10012.png", "role/10013.png"}},
        {"UI/loading{01..02}.jpg", {"UI/loading01.jpg", "UI/loading02.jpg"}},
        {"Item/WYAN{00009..00010}.png", {"Item/WYAN00009.png", "Item/WYAN00010.png"}},
        {"b{1..2}_{01..02}.png", {"b1_01.png", "b1_02.png", "b2_01.png", "b2_02.png"}},
        {"CJ_gc_R_{0..1}.png", {"CJ_gc_R_0.png", "CJ_gc_R_1.png"}},
        {"plain.png", {"plain.png"}},
    };
    for (const auto& c : cases) {
        // The tail added to each line checks that a comment and the blanks before it do not end up
        // in the name.
        std::istringstream in(std::string("[file]\n") + c.line + "  # comment\n");
        const auto list = artgen::parseNameList(in);
        ASSERT_EQ(list.error, "") << c.line;
        std::vector<std::string> got;
        for (const auto& e : list.entries) got.push_back(e.name);
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

TEST(ArtNameList, BadListsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {"[file]\nrole/{3..1}.png\n", "names.txt:2: empty range"},
        {"[file]\nrole/{a..b}.png\n", "names.txt:2: range bounds must be numbers"},
        {"[file]\nrole/{1..3.png\n", "names.txt:2: bad range"},
        {"role/1.png\n", "names.txt:1: name before any section"},
        {"[atlas UI/plane_01.png]\n", "names.txt:1: atlas must be a .plist"},
        {"[frames]\n", "names.txt:1: unknown section"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const auto list = artgen::parseNameList(in);
        EXPECT_NE(list.error.find(c.expected), std::string::npos) << c.text << " gave: " << list.error;
        EXPECT_TRUE(list.entries.empty());
    }
}

TEST(ArtNameList, ArmatureLinesCarryTheirMovements) {
    // In an armature section the first word is the file and the rest are movements. The atlas
    // section that follows must end that reading, and its frame must carry the atlas's path.
    std::istringstream in(
        "[armature]\nItem/Ef_YinDao.ExportJson KaiShiYouXi Kaishi\n[atlas UI/a.plist]\nx.png\n");
    const auto list = artgen::parseNameList(in);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].movements, (std::vector<std::string>{"KaiShiYouXi", "Kaishi"}));
    EXPECT_EQ(list.entries[1].atlas, "UI/a.plist");
    EXPECT_EQ(list.atlases, std::vector<std::string>{"UI/a.plist"});
}

}  // namespace

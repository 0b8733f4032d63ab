#include <rapidjson/document.h>

#include <climits>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/FontCache.h"

namespace sky::test {
namespace {

class LabelTest : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        closeFonts();
        std::filesystem::create_directories(root_ / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                   root_ / "fonts/LiberationSans-Regular.ttf");
    }
    void TearDown() override {
        closeFonts();
        RenderTest::TearDown();
    }
    // Font handles are process-wide; each test's scratch folder has its own font file.
    static void closeFonts() { closeAllFonts(); }
    // Eleven 15 x 19 glyphs, '0'..'9' then the minus; glyph k has red level 20 * k + 50 so the
    // drawn glyph is identifiable.
    static Image digitAtlas() {
        Image map(165, 19);
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 165; ++x) {
                uint8_t* p = map.pixel(x, y);
                p[0] = uint8_t(20 * (x / 15) + 50), p[1] = 0, p[2] = 0, p[3] = 255;
            }
        return map;
    }
};

TEST_F(LabelTest, ArialResolvesToTheBundledFontAndSizesFollowTheText) {
    Label* a = Label::createWithSystemFont("Skyrend", "Arial.ttf", 30);
    ASSERT_NE(a, nullptr);
    Size s = a->getContentSize();
    EXPECT_GT(s.width, 60);
    EXPECT_GT(s.height, 25);
    EXPECT_LT(s.height, 45);
    a->setString("Skyrend Skyrend");
    EXPECT_GT(a->getContentSize().width, s.width * 1.8f);
    rapidjson::Document doc;
    doc.CopyFrom(describeNode(*a, doc.GetAllocator()), doc.GetAllocator());
    EXPECT_STREQ(doc["text"].GetString(), "Skyrend Skyrend");
}

TEST_F(LabelTest, TextIsRenderedAgainOnlyWhenItChanges) {
    Label* a = Label::createWithSystemFont("100", "Arial.ttf", 20);
    int renders = a->getRenderCount();
    a->setString("100");
    a->setColor(Color3B::RED);
    a->setOpacity(100);
    EXPECT_EQ(a->getRenderCount(), renders);
    a->setString("101");
    a->setSystemFontSize(22);
    EXPECT_EQ(a->getRenderCount(), renders + 2);
}

TEST_F(LabelTest, AWidthWrapsLinesAndAlignsThem) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Label* one = Label::createWithSystemFont(text, "Arial.ttf", 24);
    Label* wrapped = Label::createWithSystemFont(text, "Arial.ttf", 24, Size(200, 0), TextHAlignment::Left);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GE(wrapped->getContentSize().height, one->getContentSize().height * 3);

    // Short text in a wide box: where the ink lands depends on the alignment.
    const struct {
        TextHAlignment align;
        float inkX;
        float emptyX;
    } cases[] = {
        {TextHAlignment::Left, 10, 390},
        {TextHAlignment::Center, 200, 10},
        {TextHAlignment::Right, 390, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        Label* l = Label::createWithSystemFont("MMMMM", "Arial.ttf", 40, Size(400, 60), c.align);
        l->setAnchorPoint(Vec2::ZERO);
        l->setPosition(100, 100);
        Image img = drawFrame(l);
        auto inkInColumn = [&](float x) {
            for (int y = 100; y < 160; ++y)
                if (at(img, 100 + x, float(y)).r > 128) return true;
            return false;
        };
        bool ink = false;
        for (int dx = -6; dx <= 6 && !ink; ++dx) ink = inkInColumn(c.inkX + float(dx));
        EXPECT_TRUE(ink);
        EXPECT_FALSE(inkInColumn(c.emptyX));
    }
}

TEST_F(LabelTest, AMissingFontLogsOnceAndDrawsNothing) {
    Label* a = Label::createWithSystemFont("hello", "NoSuchFont.ttf", 20);
    Label* b = Label::createWithSystemFont("again", "NoSuchFont.ttf", 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size::ZERO);
    EXPECT_EQ(b->getContentSize(), Size::ZERO);
    EXPECT_EQ(errorsMentioning("NoSuchFont.ttf"), 1);
    NullRenderer null;
    a->visit(null, Mat4::identity(), 0);
    EXPECT_EQ(null.counts().quads, 0);
}

TEST_F(LabelTest, DigitAtlasDrawsMappedSignsAndSkipsCharactersOutsideTheMap) {
    writePng("UI/shuzi1.png", digitAtlas());
    auto digits = [](const std::string& text) {
        LabelAtlas* l = LabelAtlas::create("", "UI/shuzi1.png", 15, 19, '0');
        if (l) {
            l->mapCharacter('-', 10);
            l->setString(text);
        }
        return l;
    };
    const struct {
        const char* text;
        int glyphs;
        int missingLogged;
    } cases[] = {{"0", 1, 0}, {"123", 3, 0},  {"-5", 2, 0}, {"-", 1, 0},
                 {"", 0, 0},  {"9a+9", 2, 1}, {"<", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        errors_.clear();
        LabelAtlas* l = digits(c.text);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getGlyphCount(), c.glyphs);
        EXPECT_EQ(l->getContentSize(), Size(15.f * float(c.glyphs), 19));
        EXPECT_EQ(errorsMentioning("has no glyph"), c.missingLogged);
    }

    // A label set every frame to a text it cannot draw says so once, not once per frame.
    errors_.clear();
    LabelAtlas* counter = digits("0");
    for (int i = 0; i < 5; ++i) counter->setString(i % 2 ? "+1" : "x2");
    EXPECT_EQ(errorsMentioning("has no glyph"), 1);

    LabelAtlas* l = digits("-38");
    l->setPosition(100, 100);
    Image img = drawFrame(l);
    EXPECT_EQ(at(img, 107, 110).r, 20 * 10 + 50);  // the minus, from the eleventh glyph
    EXPECT_EQ(at(img, 122, 110).r, 20 * 3 + 50);
    EXPECT_EQ(at(img, 137, 110).r, 20 * 8 + 50);
    EXPECT_EQ(at(img, 152, 110).r, 0);
}

// A number set again is skipped, but never when a text was set in between.
TEST_F(LabelTest, ADigitAtlasShowsTheNumberLastSetAfterAnyText) {
    writePng("UI/digits.png", Image(165, 19));
    LabelAtlas* l = LabelAtlas::create("", "UI/digits.png", 15, 19, '0');
    ASSERT_NE(l, nullptr);
    l->mapCharacter('-', 10);
    const struct {
        const char* text;  // set as text first when not null
        int number;
        const char* shown;
    } steps[] = {{nullptr, 42, "42"},
                 {nullptr, 42, "42"},
                 {"7", 42, "42"},
                 {nullptr, -5, "-5"},
                 {"-5", -5, "-5"},
                 {nullptr, 0, "0"},
                 {nullptr, INT_MIN, "-2147483648"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shown);
        if (s.text) l->setString(s.text);
        l->setNumber(s.number);
        EXPECT_EQ(l->getString(), s.shown);
        EXPECT_EQ(l->getGlyphCount(), int(std::string(s.shown).size()));
    }
}

// A number of as many characters as the last one changes its glyphs in place: what is drawn is
// the new number's, and a character the map lacks is still skipped and logged as layout does.
TEST_F(LabelTest, ANumberOfAsManyDigitsDrawsItsOwnGlyphs) {
    writePng("UI/shuzi2.png", digitAtlas());
    LabelAtlas* l = LabelAtlas::create("", "UI/shuzi2.png", 15, 19, '0');
    ASSERT_NE(l, nullptr);
    l->setAnchorPoint(Vec2::ZERO);
    l->setPosition(100, 100);
    for (int n : {42, 57, 50}) l->setNumber(n);
    Image img = drawFrame(l);
    EXPECT_EQ(at(img, 107, 110).r, 20 * 5 + 50);
    EXPECT_EQ(at(img, 122, 110).r, 20 * 0 + 50);

    // No glyph for the minus: "-1" after "12" draws the one alone.
    errors_.clear();
    l->setNumber(12);
    l->setNumber(-1);
    EXPECT_EQ(l->getString(), "-1");
    EXPECT_EQ(l->getGlyphCount(), 1);
    EXPECT_EQ(l->getContentSize(), Size(15, 19));
    EXPECT_EQ(errorsMentioning("has no glyph"), 1);
    // Mapped afterwards, it is drawn, and an in-place change keeps both glyphs.
    l->mapCharacter('-', 10);
    l->setNumber(-7);
    EXPECT_EQ(l->getGlyphCount(), 2);
    img = drawFrame(l);
    EXPECT_EQ(at(img, 107, 110).r, 20 * 10 + 50);
    EXPECT_EQ(at(img, 122, 110).r, 20 * 7 + 50);
}

// A number a few steps above the last one changes its digits in place; the label must read,
// measure and draw as one given the same number at once, carries and missing glyphs included.
TEST_F(LabelTest, ANumberSteppedUpShowsWhatSettingItAtOnceShows) {
    writePng("UI/steps.png", digitAtlas());
    writePng("UI/low.png", Image(75, 19));  // glyphs for 0..4 only
    const struct {
        const char* map;
        std::vector<int> numbers;
    } cases[] = {
        {"UI/steps.png", {7, 8, 9, 10, 11, 19, 20}},           {"UI/steps.png", {95, 99, 103, 108, 117}},
        {"UI/steps.png", {1996, 2004, 2005, 9999, 10000}},     {"UI/steps.png", {-3, -1, 0, 4, 13}},
        {"UI/steps.png", {INT_MAX - 9, INT_MAX - 1, INT_MAX}}, {"UI/low.png", {3, 4, 5, 6, 11, 14}}};
    for (const auto& c : cases) {
        LabelAtlas* stepped = LabelAtlas::create("", c.map, 15, 19, '0');
        ASSERT_NE(stepped, nullptr);
        stepped->setPosition(100, 100);
        for (int n : c.numbers) {
            SCOPED_TRACE(n);
            stepped->setNumber(n);
            LabelAtlas* direct = LabelAtlas::create("", c.map, 15, 19, '0');
            direct->setPosition(100, 100);
            direct->setNumber(n);
            EXPECT_EQ(stepped->getString(), std::to_string(n));
            EXPECT_EQ(stepped->getGlyphCount(), direct->getGlyphCount());
            EXPECT_EQ(stepped->getContentSize(), direct->getContentSize());
            const Image a = drawFrame(stepped);
            const Image b = drawFrame(direct);
            for (float x = 107; x < 100 + 15 * 11; x += 15) EXPECT_EQ(at(a, x, 110).r, at(b, x, 110).r) << x;
        }
    }
}

}  // namespace
}  // namespace sky::test

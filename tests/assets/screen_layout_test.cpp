// The screens as built from the real pictures: numbers sit in the wells drawn for them, and no
// caption or badge of a panel picture runs into a button, an icon or a number. Node boxes come
// from the tree dump; the parts of a picture (its regions in the art catalog) are placed on
// screen through the box of the sprite that shows the picture.
#include "BattleState.h"
#include "GameOverLayer.h"
#include "PauseLayer.h"
#include "SettingLayer.h"
#include "ShopLayer.h"
#include "VexData.h"
#include "assets/art/draw/Families.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelAtlas.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A screen rectangle given by its lower left corner, with y growing upwards, so top() is the
// larger y. Regions in the art catalog count y downwards and are turned round in
// ScreenLayout::region.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float top() const { return y + h; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one spanning x 0 to
// 10 and one starting at x 10 are clear of each other.
bool overlap(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.top() && b.y < a.top();
}

// Edges may touch here: a number that exactly fills its well still counts as inside.
bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y &&
           inner.top() <= outer.top();
}

// One node of the dump with a box: sprites by frame, labels by their text.
struct Shown {
    // frame and text stay empty when the dump has no such entry for the node. The position is kept
    // beside the box because the tests recognise labels by it.
    std::string type, frame, text;
    float px = 0, py = 0;
    Box box;
};

void collect(const rapidjson::Value& node, std::vector<Shown>& out) {
    if (!node.IsObject() || !node["visible"].GetBool()) return;  // a hidden node hides its children
    if (node.HasMember("box")) {
        Shown s;
        s.type = node["type"].GetString();
        if (node.HasMember("frame")) s.frame = node["frame"].GetString();
        if (node.HasMember("text")) s.text = node["text"].GetString();
        s.px = node["position"][0].GetFloat();
        s.py = node["position"][1].GetFloat();
        const auto& b = node["box"];
        s.box = {b[0].GetFloat(), b[1].GetFloat(), b[2].GetFloat(), b[3].GetFloat()};
        out.push_back(s);
    }
    // Children are visited even when the node itself has no box. Parents come before their
    // children in the result, and find relies on this order when several entries match.
    if (node.HasMember("children"))
        for (const auto& c : node["children"].GetArray()) collect(c, out);
}

// Each test gets new game data and a running scene with an empty host layer. It adds a screen to
// host_, steps the engine so the screen takes its place, and then works on the list that shown()
// returns.
class ScreenLayout : public sky::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The game data is a singleton that outlives a test, so it is dropped here and in
        // TearDown; otherwise counts and scores set by one test would reach the next.
        VexData::DestroyInstance();
        loadBattleResources();
        VexData* data = VexData::GetInstance();
        data->m_FirstGodHelp = true;  // no guide overlay over the screens
        data->m_FirstShopHelp = false;
        data->m_HeDanCount = 123;  // three-digit counts: the widest a player is likely to see
        data->m_ChongCiCount = 45;
        data->m_rebornCount = 999;
        art::addAll(catalog_);
        scene_ = sky::Scene::create();
        host_ = sky::Layer::create();
        scene_->addChild(host_, 0, 100);
        runScene(scene_);
    }
    void TearDown() override {
        VexData::DestroyInstance();
        EngineFixture::TearDown();
    }

    // Parses the running scene's dump into its visible boxes.
    std::vector<Shown> shown() const {
        rapidjson::Document doc;
        // The dump is a snapshot of this moment. After another step or a change to the screen,
        // shown() must be called again. The entries own their strings, so they outlive the parsed
        // document.
        doc.Parse(dumpTree().c_str());
        std::vector<Shown> out;
        collect(doc, out);
        return out;
    }

    // The result points into the given vector: it is valid only while that vector lives and is not
    // reassigned. When several entries match, the first wins.
    static const Shown* find(const std::vector<Shown>& all, const std::function<bool(const Shown&)>& match) {
        for (const auto& s : all)
            if (match(s)) return &s;
        return nullptr;
    }
    // A missing sprite records a failure and yields an empty box at the origin, so the test goes
    // on and can report more.
    static Box sprite(const std::vector<Shown>& all, const std::string& frame) {
        const Shown* s = find(all, [&](const Shown& n) { return n.frame == frame; });
        EXPECT_NE(s, nullptr) << "no sprite shows " << frame;
        return s ? s->box : Box{};
    }

    // A named region of a picture, on screen where the sprite showing it stands.
    Box region(const std::vector<Shown>& all, const std::string& frame, const std::string& name) const {
        const Box on = sprite(all, frame);
        for (const auto& p : catalog_.pictures()) {
            if (p.name != frame) continue;
            for (const auto& r : p.regions)
                if (r.name == name) {
                    // Scales from picture pixels to the sprite's box and flips y. For a 600 x 800
                    // picture shown at (100, 200) with size 300 x 400, both factors are 0.5; a
                    // region at (60, 80) of 200 x 40 lands at x 130, y 600 - 120 * 0.5 = 540, with
                    // size 100 x 20.
                    const float sx = on.w / p.width, sy = on.h / p.height;
                    return {float(on.x + r.x * sx), float(on.top() - (r.y + r.h) * sy), float(r.w * sx),
                            float(r.h * sy)};
                }
        }
        // Reached both when the catalog has no such picture and when the picture has no such
        // region.
        ADD_FAILURE() << frame << " has no region '" << name << "'";
        return {};
    }

    artgen::Catalog catalog_;
    sky::Scene* scene_ = nullptr;
    sky::Layer* host_ = nullptr;
};

TEST_F(ScreenLayout, PanelWordsKeepClearOfButtonsAndIcons) {
    const struct {
        const char* screen;
        // A function and not a finished node, so that each layer is created in its own round of
        // the loop.
        std::function<sky::Node*()> make;
        const char* picture;
        const char* region;
        std::vector<const char*> clearOf;
    } cases[] = {
        {"pause",
         [] { return PauseLayer::create(); },
         "pback.png",
         "PAUSED",
         {"button2_01.png", "button1_01.png"}},
        {"settings",
         [] { return SettingLayer::create(); },
         "sback.png",
         "SOUND",
         {"sound_01.png", "choose_01.png"}},
        {"settings",
         [] { return SettingLayer::create(); },
         "sback.png",
         "MUSIC",
         {"music_01.png", "choose_01.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.region);
        // The screen of the previous case must go first, or its sprites would be found among those
        // of the new one.
        host_->removeAllChildren();
        host_->addChild(c.make(), 20);
        step(2);
        const auto all = shown();
        const Box word = region(all, c.picture, c.region);
        for (const char* frame : c.clearOf) {
            // The same frame can stand on a screen more than once, so all its sprites are
            // compared; sprite() would return only the first.
            for (const auto& s : all) {
                if (s.frame == frame) {
                    EXPECT_FALSE(overlap(word, s.box))
                        << c.region << " " << word << " runs into " << frame << " " << s.box;
                }
            }
        }
    }
}

TEST_F(ScreenLayout, SettlementNumbersSitInTheirWellsUnderTheirCaptions) {
    VexData* data = VexData::GetInstance();
    // The values are set before the layer is created, and their four and five digits make wide
    // numbers, which test the wells harder than small ones.
    data->m_CurDistance = 98765;
    data->m_CurScore = 43210;
    data->m_CurGold = 9999;
    host_->addChild(GameOverLayer::create(0), 20);
    stepSeconds(2.0f);  // pop-in, fly-in and the numbers' own pulse are over
    const auto all = shown();
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    const float cx = size.width / 2, cy = size.height / 2;
    // Two columns and three rows around the screen centre. Each caption is also the name of a
    // region in the settlement picture, and with " well" added it names the region its number must
    // sit in.
    const struct {
        const char* caption;
        float x, y;  // the number's end position
    } rows[] = {{"FINAL SCORE", cx + 15, cy + 160},
                {"BEST SCORE", cx + 200, cy + 160},
                {"DISTANCE", cx + 15, cy + 68},
                {"BEST DISTANCE", cx + 200, cy + 68},
                {"GOLD", cx + 15, cy - 18}};
    std::vector<Box> numbers;
    for (const auto& r : rows) {
        // All five numbers have the same type, so the exact position tells them apart; a changed
        // layout must be changed in the table above too.
        const Shown* label =
            find(all, [&](const Shown& s) { return s.type == "LabelAtlas" && s.px == r.x && s.py == r.y; });
        ASSERT_NE(label, nullptr) << "no number at " << r.x << ", " << r.y;
        numbers.push_back(label->box);
    }
    // The numbers were all collected first because each caption is tested against every number,
    // not just its own.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].caption);
        const Box caption = region(all, "settlement01.png", rows[i].caption);
        const Box well = region(all, "settlement01.png", std::string(rows[i].caption) + " well");
        EXPECT_TRUE(inside(numbers[i], well)) << numbers[i] << " outside its well " << well;
        // y grows upwards, so the caption's lower edge must be at or above the well's top.
        EXPECT_GE(caption.y, well.top()) << "the caption stands above its well";
        EXPECT_LE(caption.x, numbers[i].x);
        EXPECT_GE(caption.right(), numbers[i].right()) << "the caption spans its column";
        for (const Box& n : numbers) EXPECT_FALSE(overlap(caption, n)) << caption << " over a number " << n;
    }
}

TEST_F(ScreenLayout, ShopCountsLevelAndDescriptionHaveTheirPlaces) {
    auto* shop = ShopLayer::create();
    ASSERT_NE(shop, nullptr);
    host_->addChild(shop, 20);
    step(2);
    auto all = shown();
    // Goods 1..5 sit in cells (1,0), (2,0), (3,0), (0,1), (1,1): wells 1, 2, 3, 4, 5.
    for (int goods = 1; goods <= 5; ++goods) {
        SCOPED_TRACE("goods " + std::to_string(goods));
        const sky::LabelAtlas* count = shop->getCountLabel(goods);
        ASSERT_NE(count, nullptr);
        // An entry of the dump does not say which goods it counts, so the position of the shop's
        // own label links the two.
        const Shown* label = find(all, [&](const Shown& s) {
            return s.type == "LabelAtlas" && s.px == count->getPosition().x && s.py == count->getPosition().y;
        });
        ASSERT_NE(label, nullptr);
        const Box well = region(all, "shop03.png", "well " + std::to_string(goods));
        EXPECT_TRUE(inside(label->box, well)) << label->box << " outside " << well;
    }
    // Well 0 holds no count but the "LV" sprite and the level number side by side, so both must
    // fit in it without touching each other's area.
    const Box lv = sprite(all, "LV.png"), well0 = region(all, "shop03.png", "well 0");
    const sky::Vec2 levelAt = shop->getLevelLabel()->getPosition();
    const Shown* level = find(all, [&](const Shown& s) {
        return s.type == "LabelAtlas" && s.px == levelAt.x && s.py == levelAt.y;
    });
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(inside(lv, well0)) << lv << " outside " << well0;
    EXPECT_TRUE(inside(level->box, well0)) << level->box << " outside " << well0;
    EXPECT_FALSE(overlap(lv, level->box));

    // Every description keeps clear of the buy button; the highlight follows the choice.
    for (int goods = 0; goods <= 5; ++goods) {
        SCOPED_TRACE("description " + std::to_string(goods));
        shop->showGoodInfo(goods);
        step(1);
        // The choice changes the text and moves the highlight, so the old snapshot no longer
        // holds.
        all = shown();
        // The type is compared whole, so the LabelAtlas numbers do not match and the first plain
        // Label is taken as the description.
        const Shown* info = find(all, [](const Shown& s) { return s.type == "Label"; });
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->box.w, 0) << "the description has no size: no font?";
        EXPECT_FALSE(overlap(info->box, sprite(all, "b_goumai01.png"))) << info->text;
        const Box chosen = sprite(all, "shop_select.png");
        // The first row has four cells: goods 0 to 3 are in columns 0 to 3 of row 0, and goods 4
        // and 5 in columns 0 and 1 of row 1. For goods 5 this gives column 5 - 4 = 1, row 1.
        const sky::Vec2 cell = goods == 0
                                   ? shop->goodPoint(0, 0)
                                   : shop->goodPoint(goods <= 3 ? goods : goods - 4, goods <= 3 ? 0 : 1);
        // The highlight is compared by its centre, so its size does not matter.
        EXPECT_FLOAT_EQ(chosen.x + chosen.w / 2, cell.x);
        EXPECT_FLOAT_EQ(chosen.y + chosen.h / 2, cell.y);
    }
}

}  // namespace

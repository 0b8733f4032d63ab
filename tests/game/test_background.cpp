/*
 * Checks the scrolling background: two tiles that move down, change places when the lower one has
 * almost left the screen, and are laid out at random according to a theme. The fixture writes a
 * ground picture and an atlas with known frame sizes into a temporary resource root;
 * makeBackground() then starts a scene and puts a new layer in it. The layer's speed and theme
 * clock follow shared state, GameLayer::isDie and the VexData singleton, which the fixture resets
 * around each test. Layout tests either seed the random generator and repeat its draws or check
 * ranges over many rounds.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "BackGroundLayer.h"
#include "BaseDef.h"
#include "GameLayer.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "engine/render/Image.h"
#include "support/EngineFixture.h"

namespace {

// Frames of the scenery atlas with sizes that tell them apart.
struct FrameSize {
    const char* name;
    int w;
    int h;
};
// The order matters because the layout test picks entries by index: 0 to 3 are island pictures, 4
// to 6 left factories, 7 and 8 right factories, 9 and 10 clouds.
constexpr FrameSize kFrames[] = {
    {"CJ_dao01.png", 100, 80},   {"CJ_dao02.png", 120, 90},   {"CJ_dao03.png", 140, 100},
    {"CJ_dao04.png", 160, 110},  {"CJ_gc_L_0.png", 150, 200}, {"CJ_gc_L_1.png", 150, 250},
    {"CJ_gc_L_2.png", 150, 300}, {"CJ_gc_R_0.png", 120, 220}, {"CJ_gc_R_1.png", 120, 260},
    {"CJ_yun01.png", 200, 100},  {"CJ_yun02.png", 240, 120},
};
constexpr float kGroundHeight = 1000.0f;

}  // namespace

// A background over a resource root of its own: a 640 x 1000 ground and a small scenery atlas.
class BackgroundTest : public sky::test::EngineFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The base fixture goes first because the resource root lies in its temporary directory. The
    // singleton is destroyed and made again so that a test starts without numbers from the one
    // before.
    void SetUp() override {
        EngineFixture::SetUp();
        res_ = std::filesystem::path(tempDir()) / "res";
        std::filesystem::create_directories(res_ / "beijing");
        std::filesystem::create_directories(res_ / "data");
        sky::FileUtils::getInstance()->setResourceRoot(res_.string());
        GameLayer::isDie = false;
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_GameState = GameState_Fight;
        data_->m_IsChongCi = false;
    }

    void TearDown() override {
        GameLayer::isDie = false;
        VexData::DestroyInstance();
        EngineFixture::TearDown();
    }

    // A failed ASSERT_TRUE leaves only this helper, not the calling test. Without the atlas only
    // the ground picture is written.
    void writeArt(bool withAtlas = true) {
        // A PNG under the ground's name: the decoder reads the content, not the extension.
        ASSERT_TRUE(
            sky::Image(640, static_cast<int>(kGroundHeight)).savePng((res_ / "beijing/CJ_di.jpg").string()));
        if (!withAtlas) return;
        ASSERT_TRUE(sky::Image(256, 512).savePng((res_ / "beijing/ScenePacker.png").string()));
        std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
        for (const FrameSize& f : kFrames) {
            // The frames all start at 0,0 and overlap in the atlas; the tests look only at their
            // names and sizes.
            plist += std::string("<key>") + f.name + "</key><dict><key>frame</key><string>{{0,0},{" +
                     std::to_string(f.w) + "," + std::to_string(f.h) + "}}</string></dict>";
        }
        plist += "</dict></dict></plist>";
        // The unnamed stream closes at the end of this statement, so the list is on disk before a
        // layer looks for it.
        std::ofstream(res_ / "beijing/ScenePacker.plist") << plist;
    }

    BackGroundLayer* makeBackground() {
        writeArt();
        runScene();
        BackGroundLayer* bg = BackGroundLayer::create();
        // An ASSERT cannot be used in a function that returns a value, so a failed create is
        // recorded here and null is returned for the caller to check.
        EXPECT_NE(bg, nullptr);
        if (bg) runningScene()->addChild(bg);
        return bg;
    }

    // Only for a node whose children are all sprites, such as a tile's land and cloud nodes: the
    // cast is not checked.
    static std::vector<sky::Sprite*> sprites(sky::Node* node) {
        std::vector<sky::Sprite*> out;
        for (sky::Node* child : node->getChildren()) out.push_back(static_cast<sky::Sprite*>(child));
        return out;
    }

    static std::string frameOf(const sky::Sprite* s) {
        return s->getSpriteFrame() ? s->getSpriteFrame()->getName() : std::string();
    }

    // Positions and visibility of a tile's land and cloud sprites, to tell two layouts apart.
    static std::string layoutOf(BGLayerItem* tile) {
        // A plus marks a visible sprite, a minus a hidden one, so a change of visibility alone
        // gives a different string.
        std::string out;
        for (sky::Node* layer : {tile->getLandNode(), tile->getCloudNode()})
            for (sky::Sprite* s : sprites(layer))
                out += frameOf(s) + "@" + std::to_string(s->getPositionX()) + "," +
                       std::to_string(s->getPositionY()) + (s->isVisible() ? "+" : "-") + " ";
        return out;
    }

    std::filesystem::path res_;
    VexData* data_ = nullptr;
};

TEST_F(BackgroundTest, TwoTilesStartStackedAtTheBottomCentre) {
    BackGroundLayer* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getBackGroundType(), BGTypeGround);
    EXPECT_EQ(bg->getNextType(), BGTypeGround);
    EXPECT_FLOAT_EQ(bg->getMoveSpeed(), 160.0f);
    EXPECT_FLOAT_EQ(bg->getTurnTime(), 30.0f);
    for (BGLayerItem* tile : {bg->getBottomItem(), bg->getTopItem()}) {
        ASSERT_NE(tile, nullptr);
        EXPECT_NE(bg->getBottomItem(), bg->getTopItem());
        EXPECT_EQ(tile->getParent(), bg);
        EXPECT_EQ(tile->getAnchorPoint(), (sky::Vec2{0.5f, 0.0f}));
        EXPECT_EQ(tile->getPosition(), (sky::Vec2{320.0f, 0.0f}));
        EXPECT_EQ(tile->getContentSize(), (sky::Size{640.0f, kGroundHeight}));
        EXPECT_EQ(tile->getGround()->getLocalZOrder(), 0);
        EXPECT_EQ(tile->getLandNode()->getLocalZOrder(), 1);
        EXPECT_EQ(tile->getCloudNode()->getLocalZOrder(), 2);
        EXPECT_EQ(tile->getLandNode()->getChildrenCount(), 0u);
        EXPECT_EQ(tile->getCloudNode()->getChildrenCount(), 2u);
    }

    // Both tiles stand at y 0 until this step. It moves the lower one 160 / 60 = 2.67 units down
    // and sets the upper one 1000 above it, at 997.33.
    step(1, kFrame);
    const float y = bg->getBottomItem()->getPositionY();
    EXPECT_NEAR(y, -160.0f * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(bg->getTopItem()->getPositionY(), y + kGroundHeight);
}

TEST_F(BackgroundTest, ScrollAndThemeClockFollowTheBattle) {
    struct Case {
        const char* name;
        bool dead;
        int state;
        bool sprint;
        float speed;  // units per second
        float clock;  // theme seconds per second
    };
    // A sprint multiplies speed and clock alike by five. With the plane down both stand still,
    // even if the sprint flag is set, but in the menu the dead flag no longer counts.
    const Case cases[] = {
        {"cruising", false, GameState_Fight, false, 160.0f, 1.0f},
        {"sprinting", false, GameState_Fight, true, 800.0f, 5.0f},
        {"plane down", true, GameState_Dying, false, 0.0f, 0.0f},
        {"plane down, sprint flag left on", true, GameState_Over, true, 0.0f, 0.0f},
        {"menu after a lost battle", true, GameState_Menu, false, 160.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackGroundLayer* bg = makeBackground();
        ASSERT_NE(bg, nullptr);
        GameLayer::isDie = c.dead;
        data_->m_GameState = c.state;
        data_->m_IsChongCi = c.sprint;
        step(30, kFrame);  // half a second, no tile reaches the threshold
        EXPECT_NEAR(bg->getBottomItem()->getPositionY(), -c.speed * 0.5f, 1e-2f);
        EXPECT_NEAR(bg->getTurnTime(), 30.0f - c.clock * 0.5f, 1e-3f);
        bg->removeFromParent();
        GameLayer::isDie = false;
        data_->m_IsChongCi = false;
    }
}

TEST_F(BackgroundTest, ASprintRunsOutTheThemeClockInSixSeconds) {
    BackGroundLayer* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    data_->m_IsChongCi = true;
    // The sprint takes 5 s off the clock per second, so 30 s last 360 frames. After 359 frames
    // 0.083 s is left; two more pass zero with a frame to spare for rounding.
    step(359, kFrame);
    EXPECT_GT(bg->getTurnTime(), 0.0f);
    EXPECT_LT(bg->getTurnTime(), 0.1f);
    step(2, kFrame);
    EXPECT_GT(bg->getTurnTime(), 29.9f) << "set back to 30 s after the pick";
    EXPECT_GE(bg->getNextType(), BGTypeGround);
    EXPECT_LE(bg->getNextType(), BGTypeFactory);
}

TEST_F(BackgroundTest, TheBottomTileIsRecycledOnTopWithTheNextTheme) {
    BackGroundLayer* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    bg->SetBackGroundType(BGTypeIsland);
    EXPECT_EQ(bg->getNextType(), BGTypeGround) << "setting the theme leaves the next theme";
    BGLayerItem* first = bg->getBottomItem();
    BGLayerItem* second = bg->getTopItem();
    EXPECT_EQ(first->getLandNode()->getChildrenCount(), 4u);

    // Scroll until the first tile's top edge is 10 units above the screen's bottom.
    int frames = 0;
    // The tile has 990 units to go at 2.67 a frame, so it is recycled after about 372 frames, 6.2
    // s in and well before the 30 s clock could pick another theme. The limit of 600 ends the loop
    // if that never happens.
    while (bg->getBottomItem() == first && frames < 600) {
        step(1, kFrame);
        ++frames;
    }
    ASSERT_EQ(bg->getBottomItem(), second);
    EXPECT_LE(first->getPositionY(), 10.0f - kGroundHeight);
    // In the frame that recycles it the tile is still where the scroll left it, at most one
    // frame's 2.67 units below -990.
    EXPECT_GT(first->getPositionY(), 10.0f - kGroundHeight - 160.0f * kFrame - 1e-3f);
    EXPECT_EQ(bg->getTopItem(), first);
    EXPECT_EQ(first->getType(), BGTypeGround) << "took the next theme";
    EXPECT_EQ(first->getLandNode()->getChildrenCount(), 0u);
    EXPECT_EQ(first->getCloudNode()->getChildrenCount(), 2u) << "ground and two clouds only";
    EXPECT_EQ(second->getType(), BGTypeIsland);

    // From the next frame the former top tile moves and the recycled one rides on it.
    step(1, kFrame);
    EXPECT_FLOAT_EQ(first->getPositionY(), second->getPositionY() + kGroundHeight);
}

TEST_F(BackgroundTest, ARecycledTileKeepingItsThemeIsLaidOutAnew) {
    struct Case {
        EBackGroudType theme;
        size_t land;
    };
    for (const Case c : {Case{BGTypeIsland, 4u}, Case{BGTypeFactory, 2u}, Case{BGTypeGround, 0u}}) {
        SCOPED_TRACE(c.theme);
        BackGroundLayer* bg = makeBackground();
        ASSERT_NE(bg, nullptr);
        bg->SetBackGroundType(c.theme);
        // Makes the next theme the same as the current one, so recycling brings no change of type.
        bg->TurnBackGrondType(c.theme);
        BGLayerItem* tile = bg->getBottomItem();
        std::vector<sky::Node*> before;
        for (sky::Node* layer : {tile->getLandNode(), tile->getCloudNode()})
            for (sky::Node* child : layer->getChildren()) before.push_back(child);
        const std::string layout = layoutOf(tile);
        while (bg->getBottomItem() == tile) step(1, kFrame);
        EXPECT_EQ(tile->getType(), c.theme);
        EXPECT_EQ(tile->getLandNode()->getChildrenCount(), c.land);
        std::vector<sky::Node*> after;
        for (sky::Node* layer : {tile->getLandNode(), tile->getCloudNode()})
            for (sky::Node* child : layer->getChildren()) after.push_back(child);
        EXPECT_EQ(after, before) << "the same sprites, recycled";
        // With the ground theme there is no land, so the two clouds alone must make the
        // difference.
        EXPECT_NE(layoutOf(tile), layout) << "new random pictures and places";
        bg->removeFromParent();
    }
}

TEST_F(BackgroundTest, TilesDrawTheirLayoutInAFixedOrder) {
    BackGroundLayer* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    BGLayerItem* tile = bg->getBottomItem();

    // The same seed must give the same scenery: replays depend on the order of the draws.
    SeedRandom(11);
    tile->ChangeType(BGTypeIsland);
    // The seed is set again so that the draws below repeat those ChangeType() has just made. They
    // must keep the same order, types and limits as in the tile, which is why each one has a
    // statement of its own.
    SeedRandom(11);
    for (int i = 0; i < 4; ++i) {
        const int k = GetRandValue<int>(4);
        const FrameSize& f = kFrames[k];
        const float u1 = static_cast<float>(GetRandValue<double>(1.0));
        const float u2 = static_cast<float>(GetRandValue<double>(1.0));
        const bool shown = GetRandValue<int>(2) != 0;
        // Islands 0 and 2 belong to the left column, 1 and 3 to the right. A left one 100 wide
        // gets x from -100 to 220, which keeps its right edge between 0 and 320; a right one gets
        // x from 320 to 640.
        float x = static_cast<float>(i % 2) * 320.0f - (i % 2 == 0 ? static_cast<float>(f.w) : 0.0f);
        x += 320.0f * u1;
        const float y = static_cast<float>(i / 2) * 480.0f + (480.0f - static_cast<float>(f.h)) * u2;
        sky::Sprite* island = sprites(tile->getLandNode())[static_cast<size_t>(i)];
        EXPECT_EQ(frameOf(island), f.name) << i;
        EXPECT_FLOAT_EQ(island->getPositionX(), x) << i;
        EXPECT_FLOAT_EQ(island->getPositionY(), y) << i;
        EXPECT_EQ(island->isVisible(), shown) << i;
    }
    for (int j = 0; j < 2; ++j) {
        const FrameSize& f = kFrames[9 + GetRandValue<int>(2)];
        // Clouds draw y before x, unlike the islands. The first lies in the lower left quarter,
        // the second in the upper right.
        float y = GetRandValue<float>(480.0f - static_cast<float>(f.h));
        float x = j == 1 ? 320.0f : 0.0f;
        if (j == 1) y += 480.0f;
        x += GetRandValue<float>(320.0f);
        sky::Sprite* cloud = sprites(tile->getCloudNode())[static_cast<size_t>(j)];
        EXPECT_EQ(frameOf(cloud), f.name) << j;
        EXPECT_FLOAT_EQ(cloud->getPositionX(), x) << j;
        EXPECT_FLOAT_EQ(cloud->getPositionY(), y) << j;
        EXPECT_TRUE(cloud->isVisible());
    }

    SeedRandom(12);
    tile->ChangeType(BGTypeFactory);
    SeedRandom(12);
    // Factories draw a height over the full 960 units but no x, which is fixed at the left edge or
    // at 640 minus the width, such as 520 for 120. One draw in ten hides a factory.
    const FrameSize& left = kFrames[4 + GetRandValue<int>(3)];
    const float leftY = GetRandValue<float>(960.0f - static_cast<float>(left.h));
    const bool leftShown = GetRandValue<int>(10) != 0;
    const FrameSize& right = kFrames[7 + GetRandValue<int>(2)];
    const float rightY = GetRandValue<float>(960.0f - static_cast<float>(right.h));
    const bool rightShown = GetRandValue<int>(10) != 0;
    const std::vector<sky::Sprite*> factories = sprites(tile->getLandNode());
    ASSERT_EQ(factories.size(), 2u);
    EXPECT_EQ(frameOf(factories[0]), left.name);
    EXPECT_EQ(factories[0]->getPosition(), (sky::Vec2{0.0f, leftY}));
    EXPECT_EQ(factories[0]->isVisible(), leftShown);
    EXPECT_EQ(frameOf(factories[1]), right.name);
    EXPECT_EQ(factories[1]->getPosition(), (sky::Vec2{640.0f - static_cast<float>(right.w), rightY}));
    EXPECT_EQ(factories[1]->isVisible(), rightShown);
}

TEST_F(BackgroundTest, LayoutsStayInsideTheirQuarters) {
    BackGroundLayer* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    BGLayerItem* tile = bg->getBottomItem();
    tile->ChangeType(BGTypeIsland);
    std::set<std::string> islandFrames;
    int shownIslands = 0;
    // 800 islands are laid out, enough that none of the four pictures is missed by chance.
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        tile->ResetItem();
        int i = 0;
        for (sky::Sprite* island : sprites(tile->getLandNode())) {
            const sky::Rect box = island->getBoundingBox();
            islandFrames.insert(frameOf(island));
            shownIslands += island->isVisible() ? 1 : 0;
            if (i % 2 == 0) {
                // A left island may lie wholly off screen.
                EXPECT_GE(box.getMaxX(), 0.0f);
                EXPECT_LE(box.getMaxX(), 320.0f);
            } else {
                EXPECT_GE(box.getMinX(), 320.0f);
                EXPECT_LE(box.getMinX(), 640.0f);
            }
            const float base = static_cast<float>(i / 2) * 480.0f;
            EXPECT_GE(box.getMinY(), base);
            EXPECT_LE(box.getMaxY(), base + 480.0f);
            ++i;
        }
        int j = 0;
        for (sky::Sprite* cloud : sprites(tile->getCloudNode())) {
            const sky::Rect box = cloud->getBoundingBox();
            // The index j shifts both limits, one quarter right and one up for the second cloud.
            // Sideways only the left edge is bounded, so a cloud may run past its quarter.
            EXPECT_GE(box.getMinX(), j * 320.0f);
            EXPECT_LE(box.getMinX(), j * 320.0f + 320.0f);
            EXPECT_GE(box.getMinY(), j * 480.0f);
            EXPECT_LE(box.getMaxY(), j * 480.0f + 480.0f);
            ++j;
        }
    }
    EXPECT_EQ(islandFrames.size(), 4u) << "every island picture turns up";
    // About half of the 4 x rounds islands show.
    EXPECT_GT(shownIslands, rounds);
    // Around 400 of 800 are expected; limits of 200 and 600 leave ample room for chance.
    EXPECT_LT(shownIslands, rounds * 3);
}

TEST_F(BackgroundTest, WithoutTheSceneryAtlasTilesShowGroundOnly) {
    writeArt(false);
    runScene();
    BackGroundLayer* bg = BackGroundLayer::create();
    ASSERT_NE(bg, nullptr);
    runningScene()->addChild(bg);
    bg->SetBackGroundType(BGTypeFactory);
    EXPECT_EQ(countLogLines("ScenePacker.plist"), 1);
    for (BGLayerItem* tile : {bg->getBottomItem(), bg->getTopItem()}) {
        for (sky::Node* layer : {tile->getLandNode(), tile->getCloudNode()})
            for (sky::Node* s : layer->getChildren()) EXPECT_FALSE(s->isVisible());
    }
    // Ten seconds scroll 1600 units, more than the 990 that bring a recycle.
    step(600, kFrame);  // tiles recycle without the atlas too
    EXPECT_EQ(countLogLines("ScenePacker.plist"), 1) << "reported once, not at every recycle";
    EXPECT_EQ(countLogLines("placeholder"), 0);
}

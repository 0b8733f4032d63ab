/*
 * Checks the battle HUD: where its labels and buttons sit, when they refresh, and what the item
 * and pause buttons do. The HUD gets its values in two ways. Score and gold change only when a
 * notification is posted, while distance, item counts and the boss bar are picked up from the
 * shared profile on the next frame, so the tests either post or step before they look. HudTest
 * draws with a made-up digit map whose colours identify the glyphs; ShippedHudTest loads the
 * battle resources and compares boxes from the tree dump.
 */
#include "test_battle_fixture.h"

#include "BattleState.h"
#include "Boss.h"
#include "FightLayer.h"
#include "PauseLayer.h"
#include "UseItemLayer.h"
#include "engine/base/KeyValueStore.h"
#include "engine/core/TreeDump.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"

// The HUD over a running battle field: the fixture's player is alive at (0, -250).
class HudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The digit map: '0'..'9' and the minus, 15 x 19 each; glyph k is red 20 k + 50, so a
        // screenshot tells which glyph is drawn where.
        std::filesystem::create_directories(res_ / "UI");
        // Eleven glyphs of 15 pixels make a width of 165.
        sky::Image digits(165, 19);
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 165; ++x) {
                uint8_t* p = digits.pixel(x, y);
                // Glyph 3 becomes 110 and the minus, glyph 10, becomes 250. With this step one
                // more glyph would give 270 and no longer fit in a byte.
                p[0] = static_cast<uint8_t>(20 * (x / 15) + 50), p[1] = 0, p[2] = 0, p[3] = 255;
            }
        ASSERT_TRUE(digits.savePng((res_ / "UI/shuzi1.png").string()));
        // Created only after the digit map is on disk, because the HUD's labels draw from it.
        hud_ = FightLayer::create();
        ASSERT_NE(hud_, nullptr);
        scene_->addChild(hud_, 20, 998);
    }

    void TearDown() override {
        // The pause button test leaves the director paused, which would freeze the tests after it.
        sky::Director::getInstance()->resume();
        BattleTest::TearDown();
    }

    // The centre of item button `type`'s face in screen coordinates.
    sky::Vec2 faceOf(UseItemType type) const {
        UseItemLayer* button = hud_->getItemLayer(type);
        // The face is drawn around the button's own origin and not around the middle of its 100 by
        // 100 box, so (0, 0) is converted as it is.
        return button->convertToWorldSpace(sky::Vec2{0.0f, 0.0f});
    }

    // A missing label becomes a readable text in the failure message instead of a null access.
    static std::string text(const sky::LabelAtlas* label) { return label ? label->getString() : "<none>"; }

    // One whole frame drawn offscreen at scale 1, as a headless screenshot is.
    sky::Image screenshot() {
        std::unique_ptr<sky::SdlRenderer> renderer = sky::SdlRenderer::createOffscreen(640, 960);
        sky::Image shot;
        // Without a renderer the image stays empty, and the caller has to check for that.
        if (!renderer) return shot;
        sky::Director* director = sky::Director::getInstance();
        director->setRenderer(renderer.get());
        renderer->beginFrame(sky::Rect(0, 0, 640, 960), 1.0f, sky::Size(640, 960),
                             sky::Color4B(0, 0, 0, 255));
        // This is a normal pass of the main loop, so it also moves the game on by one frame.
        director->mainLoop(kFrame);
        renderer->endFrame();
        // The director holds a plain pointer, so it must let go before the renderer is destroyed
        // at the end of this function.
        director->setRenderer(nullptr);
        renderer->readPixels(shot);
        return shot;
    }
    // The red level of the screenshot at a design point (origin bottom left).
    static int redAt(const sky::Image& shot, sky::Vec2 p) {
        // Image rows count from the top and design points from the bottom: y 9.5 is cut to 9 and
        // read from row 950.
        return shot.pixel(static_cast<int>(p.x), 959 - static_cast<int>(p.y))[0];
    }

    FightLayer* hud_ = nullptr;
};

TEST_F(HudTest, LabelsAndButtonsSitWhereThePlayerLooks) {
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    struct Case {
        const char* name;
        sky::Node* node;
        sky::Vec2 anchor;
        sky::Vec2 position;
    };
    const Case cases[] = {
        {"gold", hud_->getGoldLabel(), {0.0f, 0.5f}, {45.0f, size.height - 56.0f}},
        {"score", hud_->getScoreLabel(), {0.0f, 0.5f}, {45.0f, size.height - 20.0f}},
        {"distance", hud_->getDistanceLabel(), {1.0f, 0.5f}, {size.width - 70.0f, size.height - 35.0f}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.name;
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor) << c.name;
        EXPECT_EQ(c.node->getPosition(), c.position) << c.name;
        // The cast holds because all three rows are LabelAtlas nodes; a row with another node type
        // would break it.
        EXPECT_EQ(static_cast<sky::LabelAtlas*>(c.node)->getString(), "0") << c.name;
    }

    // Each item face is centred on its slot sprite; its count sits to the lower right.
    for (int i = 0; i < 3; ++i) {
        const auto type = static_cast<UseItemType>(i);
        UseItemLayer* button = hud_->getItemLayer(type);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->getItemType(), type);
        EXPECT_EQ(button->getLocalZOrder(), 100);
        EXPECT_EQ(button->getContentSize(), (sky::Size{100.0f, 100.0f}));
        // The faces sit at x 60, 160 and 260. The hole of the kind 2 guide is centred on the
        // middle one, so moving the buttons means moving that hole too.
        EXPECT_EQ(faceOf(type), (sky::Vec2{60.0f + 100.0f * i, 50.0f})) << i;
        sky::LabelAtlas* count = button->getCountLabel();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getAnchorPoint(), (sky::Vec2{1.0f, 0.0f}));
        EXPECT_EQ(count->getPosition(), (sky::Vec2{30.0f, -30.0f}));
    }

    ASSERT_NE(hud_->getPauseItem(), nullptr);
    EXPECT_EQ(hud_->getPauseItem()->convertToWorldSpaceAR(sky::Vec2{}),
              (sky::Vec2{size.width - 60.0f, 40.0f}));
}

TEST_F(HudTest, TheDistanceGrowsToTheLeftOfItsUnit) {
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    for (int distance : {7, 12345}) {
        // No notification is posted here: one frame is enough for the distance to show.
        data_->m_CurDistance = distance;
        frames(1);
        sky::LabelAtlas* label = hud_->getDistanceLabel();
        const std::string digits = std::to_string(distance);
        ASSERT_EQ(label->getString(), digits);
        const sky::Rect box = label->getBoundingBox();
        // The right edge stays put while the width grows from 15 for one digit to 75 for five.
        EXPECT_FLOAT_EQ(box.getMaxX(), size.width - 70.0f) << distance;
        EXPECT_FLOAT_EQ(box.size.width, 15.0f * static_cast<float>(digits.size())) << distance;
    }
}

TEST_F(HudTest, ScoreAndGoldChangeOnlyWhenTheirNoticesArrive) {
    data_->m_CurScore = 120;
    data_->m_CurGold = 33;
    frames(1);
    EXPECT_EQ(text(hud_->getScoreLabel()), "0");
    EXPECT_EQ(text(hud_->getGoldLabel()), "0");

    sky::NotificationCenter* center = sky::NotificationCenter::getInstance();
    center->postNotification("UpdateScore");
    EXPECT_EQ(text(hud_->getScoreLabel()), "120");
    EXPECT_EQ(text(hud_->getGoldLabel()), "0");
    center->postNotification("UpdateMoney");
    EXPECT_EQ(text(hud_->getGoldLabel()), "33");

    // From here on a post must not reach the HUD, so the label keeps 120 although the score is
    // 999.
    hud_->stopObserving();
    data_->m_CurScore = 999;
    center->postNotification("UpdateScore");
    EXPECT_EQ(text(hud_->getScoreLabel()), "120");
}

TEST_F(HudTest, TheBossBarFollowsTheRegisteredBossFrameByFrame) {
    sky::Sprite* frame = hud_->getBossHpBg();
    sky::ProgressTimer* bar = hud_->getBossHpBar();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(bar, nullptr);
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    // Half the frame's height below the top edge, so the frame touches the top of the screen.
    const sky::Vec2 top{size.width * 0.5f, size.height - frame->getContentSize().height * 0.5f};
    EXPECT_EQ(frame->getPosition(), top);
    EXPECT_EQ(bar->getPosition(), top);
    EXPECT_EQ(bar->getLocalZOrder(), frame->getLocalZOrder());
    // Both share one z-order, so their order among the children decides which is drawn last.
    EXPECT_GT(hud_->getChildren().getIndex(bar), hud_->getChildren().getIndex(frame))
        << "the fill is drawn over its frame";

    frames(1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(bar->isVisible());

    auto* boss = dynamic_cast<Boss*>(EnemyController::spawnEnemy(Kind_Boss));
    ASSERT_NE(boss, nullptr);
    // Spawning alone registers the boss in the profile, and the HUD finds it there.
    ASSERT_EQ(data_->m_Boss, boss);
    boss->setHPMax(300);
    boss->setHP(1);
    EXPECT_FALSE(bar->isVisible()) << "shown only by the next frame";
    frames(1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f) << "1 of 300 in integer arithmetic";

    // 150 of 300 must give 50 although the arithmetic is in integers, so the multiplication has to
    // come first: 150 * 100 / 300 is 50, while 150 / 300 would already be 0. For 1 of 300 the same
    // order gives 100 / 300, which is 0.
    boss->setHP(150);
    frames(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);

    // Only the pointer decides whether the bar shows; the boss itself still has its health here.
    data_->m_Boss = nullptr;
    frames(1);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(HudTest, ItemButtonsSpendAndFireOnlyWhatTheyMay) {
    enum class Pilot { Alive, Dead, Missing };
    // Spending and firing are separate columns because they can differ: a sprint pressed during a
    // sprint costs the item, 1 to 0, yet starts nothing new.
    struct Case {
        const char* name;
        UseItemType type;
        int owned;
        Pilot pilot;
        bool sprinting;  // a sprint with 5 s left runs already
        int ownedAfter;
        bool fires;
    };
    const Case cases[] = {
        {"nuke, none owned", ItemHeDan, 0, Pilot::Alive, false, 0, false},
        {"nuke, two owned", ItemHeDan, 2, Pilot::Alive, false, 1, true},
        {"sprint, one owned", ItemChongCi, 1, Pilot::Alive, false, 0, true},
        {"sprint during a sprint", ItemChongCi, 1, Pilot::Alive, true, 0, false},
        {"sprint, negative count", ItemChongCi, -1, Pilot::Alive, false, -1, false},
        {"revive", ItemReborn, 3, Pilot::Alive, false, 3, false},
        {"sprint, no player", ItemChongCi, 2, Pilot::Missing, false, 2, false},
        // Last: the fixture's player stays down.
        {"nuke, player down", ItemHeDan, 2, Pilot::Dead, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three counts are reset, so nothing is carried over from the row before.
        data_->m_HeDanCount = data_->m_ChongCiCount = data_->m_rebornCount = 0;
        // A reference, so the check after the tap reads the same counter that the button changed.
        int& owned = c.type == ItemHeDan     ? data_->m_HeDanCount
                     : c.type == ItemChongCi ? data_->m_ChongCiCount
                                             : data_->m_rebornCount;
        owned = c.owned;
        data_->m_Player = c.pilot == Pilot::Missing ? nullptr : player_;
        // Far more damage than the player can take. It is not revived afterwards, so a row with a
        // living pilot must not follow.
        if (c.pilot == Pilot::Dead) player_->hurt(1e6f);
        ASSERT_EQ(player_->alive(), c.pilot != Pilot::Dead);
        // Brings the label up to date with the count just set. The sprint state is set only after
        // this step, so the frame cannot alter it.
        frames(1);
        ASSERT_EQ(text(hud_->getItemLayer(c.type)->getCountLabel()), std::to_string(c.owned));
        data_->m_IsChongCi = c.sprinting;
        data_->m_ChongCiTime = c.sprinting ? 5.0f : 0.0f;
        // Sounds from setting up the row must not count as sounds of the tap.
        sky::AudioEngine::getInstance()->clearRequests();
        const char* key = c.type == ItemHeDan ? "m_HeDanCount" : "m_ChongCiCount";
        // The default of -100 cannot be mistaken for the negative count used in one of the rows.
        const int storedBefore = sky::KeyValueStore::getInstance()->getIntegerForKey(key, -100);

        tap(faceOf(c.type));
        EXPECT_EQ(owned, c.ownedAfter);
        EXPECT_EQ(effectCount("boom2.mp3"), c.fires && c.type == ItemHeDan ? 1 : 0);
        if (c.type == ItemChongCi) {
            EXPECT_EQ(data_->m_IsChongCi, c.fires || c.sprinting);
            // A new sprint is given 2 seconds. One that already runs keeps its 5, so a second
            // press neither extends nor shortens it.
            EXPECT_FLOAT_EQ(data_->m_ChongCiTime, c.sprinting ? 5.0f : c.fires ? 2.0f : 0.0f);
        }
        EXPECT_EQ(sky::KeyValueStore::getInstance()->getIntegerForKey(key, -100), storedBefore)
            << "a spent item reaches the store with the next whole-profile save";
        frames(1);
        EXPECT_EQ(text(hud_->getItemLayer(c.type)->getCountLabel()), std::to_string(c.ownedAfter));

        // Ends the sprint before the next row steps a frame.
        data_->m_IsChongCi = false;
        data_->m_ChongCiTime = 0.0f;
    }
}

TEST_F(HudTest, ThePauseButtonPausesTheBattleUnderThePanel) {
    sky::AudioEngine* audio = sky::AudioEngine::getInstance();
    // There must be music to pause. The request that starts it is then cleared, so only requests
    // made by the tap are examined.
    audio->playBackgroundMusic("Star_Chaser.mp3", true);
    audio->clearRequests();

    tap(hud_->getPauseItem()->convertToWorldSpaceAR(sky::Vec2{}));

    EXPECT_TRUE(sky::Director::getInstance()->isPaused());
    bool musicPaused = false;
    // Other requests may come along with the pause, so any one match is enough.
    for (const auto& r : audio->requests()) musicPaused |= r.kind == sky::AudioRequest::Kind::PauseMusic;
    EXPECT_TRUE(musicPaused);
    int panels = 0;
    for (sky::Node* child : scene_->getChildren()) {
        if (dynamic_cast<PauseLayer*>(child)) {
            ++panels;
            EXPECT_EQ(child->getLocalZOrder(), 20);
        }
    }
    EXPECT_EQ(panels, 1) << "added beside the HUD, to its parent";
}

TEST_F(HudTest, AHudWithoutAParentDoesNotPause) {
    FightLayer* loose = FightLayer::create();
    ASSERT_NE(loose, nullptr);
    // Called directly, since a HUD outside the scene gets no touches. The pause panel goes to the
    // HUD's parent, and here there is none to take it.
    loose->pauseCallback(nullptr);
    EXPECT_FALSE(sky::Director::getInstance()->isPaused()) << "nothing could ever resume it";
    // This HUD is not part of the scene, so it is taken off the notifications by hand and later
    // posts do not reach it.
    loose->stopObserving();
}

// A stored count is shown as it is, negatives with their sign: the HUD draws the minus glyph
// first, and the label is two glyphs wide.
TEST_F(HudTest, ANegativeItemCountShowsItsMinus) {
    sky::KeyValueStore::getInstance()->setIntegerForKey("m_HeDanCount", -3);
    // The value was written to the store only, so the profile has to be loaded again before it
    // appears in m_HeDanCount.
    reconfigure({});
    ASSERT_EQ(data_->m_HeDanCount, -3);
    frames(1);
    sky::LabelAtlas* label = hud_->getItemLayer(ItemHeDan)->getCountLabel();
    ASSERT_EQ(text(label), "-3");
    // Two glyphs of 15 make 30.
    EXPECT_EQ(label->getContentSize(), (sky::Size{30.0f, 19.0f}));

    const sky::Image shot = screenshot();
    ASSERT_FALSE(shot.empty());
    // Samples the middle of each glyph: 15 / 2 = 7.5 for the first, 15 + 7.5 = 22.5 for the
    // second, and 19 / 2 = 9.5 for the height. The expected reds are 250 and 110.
    EXPECT_EQ(redAt(shot, label->convertToWorldSpace(sky::Vec2{7.5f, 9.5f})), 20 * 10 + 50) << "the minus";
    EXPECT_EQ(redAt(shot, label->convertToWorldSpace(sky::Vec2{22.5f, 9.5f})), 20 * 3 + 50) << "the 3";
}

// The shipped art: through a boss fight the boss bar stays clear of a 7-digit score and a 7-digit
// distance, as the tree dump of the HUD shows.
class ShippedHudTest : public sky::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An instance left by an earlier test would keep its old data, so it goes before the
        // battle resources are loaded.
        VexData::DestroyInstance();
        loadBattleResources();
        runScene();
    }
    void TearDown() override {
        // Cleared first, because the boss belongs to the test and is gone by now, while the
        // profile still holds its address.
        VexData::GetInstance()->m_Boss = nullptr;
        EngineFixture::TearDown();
        VexData::DestroyInstance();
    }

    struct Box {
        float x0, y0, x1, y1;
        // The comparisons are strict, so boxes that merely share an edge do not overlap.
        bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // Turns position, anchor and scaled size into corners: a node 280 wide, anchored in its middle
    // at x 320, runs from 180 to 460. The positions are relative to the parent, so only boxes of
    // siblings can be compared.
    static Box boxOf(const rapidjson::Value& n) {
        const auto& p = n["position"];
        const auto& a = n["anchor"];
        const auto& z = n["size"];
        const auto& k = n["scale"];
        const float w = z[0].GetFloat() * k[0].GetFloat(), h = z[1].GetFloat() * k[1].GetFloat();
        const float x0 = p[0].GetFloat() - a[0].GetFloat() * w, y0 = p[1].GetFloat() - a[1].GetFloat() * h;
        return {x0, y0, x0 + w, y0 + h};
    }
};

TEST_F(ShippedHudTest, TheBossBarClearsSevenDigitScoreAndDistance) {
    FightLayer* hud = FightLayer::create();
    ASSERT_NE(hud, nullptr);
    runningScene()->addChild(hud, 20, 998);
    // The boss is never added to the scene, so this reference alone keeps it alive. Creating it is
    // enough to register it in the profile.
    sky::RefPtr<Boss> boss(Boss::create());
    ASSERT_NE(boss, nullptr);
    VexData* data = VexData::GetInstance();
    ASSERT_EQ(data->m_Boss, boss.get());
    data->m_CurScore = 1234567;
    data->m_CurDistance = 7654321;
    // The score needs its notice, while the distance and the boss bar are brought up to date by
    // the step that follows.
    sky::NotificationCenter::getInstance()->postNotification("UpdateScore");
    step(1);

    rapidjson::Document tree;
    tree.Parse(dumpTree(hud).c_str());
    ASSERT_FALSE(tree.HasParseError());
    std::vector<Box> bar, numbers;
    // Goes through the HUD's direct children only, so labels inside the item buttons are left out.
    for (const auto& n : tree["children"].GetArray()) {
        const std::string type = n["type"].GetString();
        if ((type == "Sprite" && n.HasMember("frame") &&
             std::string(n["frame"].GetString()) == "BOSS_hp01.png") ||
            type == "ProgressTimer") {
            EXPECT_TRUE(n["visible"].GetBool()) << type;
            bar.push_back(boxOf(n));
        }
        if (type == "LabelAtlas" && (std::string(n["text"].GetString()) == "1234567" ||
                                     std::string(n["text"].GetString()) == "7654321"))
            numbers.push_back(boxOf(n));
    }
    // Without these counts a renamed frame or a different text would leave a list empty, and the
    // loops below would pass without comparing anything.
    ASSERT_EQ(bar.size(), 2u);
    ASSERT_EQ(numbers.size(), 2u);
    for (const Box& b : bar) {
        EXPECT_NEAR((b.x0 + b.x1) / 2.0f, 320.0f, 0.5f) << "centred at the top";
        EXPECT_GE(b.x0, 180.0f);
        EXPECT_LE(b.x1, 460.0f);
        for (const Box& n : numbers)
            EXPECT_FALSE(b.overlaps(n)) << b.x0 << ".." << b.x1 << " vs " << n.x0 << ".." << n.x1;
    }
}

/*
 * Follows meteorites from a row of the pattern table to the hit on the player. A pattern becomes a
 * queue of drops, which are worked one after another: a drop shows its warning band, and when the
 * warning time is up it turns into a falling node. Some tests update the controller alone to place
 * rocks precisely, others run whole frames to measure timing. The rest cover what interrupts this
 * course, namely protection, a dead player, a nuke, a sprint and bad tables.
 */
#include <climits>
#include <set>

#include "test_powerups_fixture.h"

// Meteorite patterns: warning bands, launches, the fall and the hit on the player.
class MeteoriteTest : public PowerUpTest {
protected:
    static constexpr float kStep = kFall * kFrame;  // the fall of one frame

    // Runs the controller alone until `count` meteorites are in flight (or `frames` ran out).
    void flyUntil(size_t count, int frames = 600) {
        // The frame limit keeps a meteorite that is never launched from hanging the test; the
        // assertion below then reports the short count. That assertion leaves this helper and not
        // the calling test.
        for (int i = 0; i < frames && meteorites().m_Items.size() < count; ++i)
            meteorites().update(kFrame, player_);
        ASSERT_EQ(meteorites().m_Items.size(), count);
    }

    // A snapshot of plain pointers: it keeps its order when the controller's list changes but does
    // not keep the nodes alive.
    std::vector<sky::Node*> falling() const {
        return {meteorites().m_Items.begin(), meteorites().m_Items.end()};
    }
};

TEST_F(MeteoriteTest, LanesSplitTheScreenInFive) {
    // Five lanes of 128 make up the 640 width, with x = 0 in the middle of the screen, so a lane's
    // centre is (lane - 2) * 128; lane 0 gives -256.
    const float expected[] = {-256.0f, -128.0f, 0.0f, 128.0f, 256.0f};
    for (int lane = 0; lane < 5; ++lane)
        EXPECT_FLOAT_EQ(YunShiController::laneX(lane), expected[lane]) << lane;
}

TEST_F(MeteoriteTest, APatternWarnsLaunchesAndWaitsMeteoriteByMeteorite) {
    std::string table = R"([{"one": 3, "two": 0, "three": 5, "time": 2})";
    for (int i = 0; i < 8; ++i) table += R"(,{"one": 1, "time": 1})";
    reload(table + "]");
    player_->setPosition(sky::Vec2{-200.0f, -250.0f});  // clear of lanes 2 and 4

    meteorites().CreatYunShi(0);
    ASSERT_EQ(meteorites().m_Drops.size(), 2u);
    // The table counts lanes from 1 and uses 0 for none: "one": 3 becomes lane 2, "two": 0 adds no
    // drop and "three": 5 becomes lane 4.
    EXPECT_EQ(meteorites().m_Drops[0].m_Lane, 2);
    EXPECT_EQ(meteorites().m_Drops[1].m_Lane, 4);
    for (const YunShiDropData& d : meteorites().m_Drops) {
        EXPECT_EQ(d.m_WarnTime, kWarn);
        EXPECT_EQ(d.m_WaitTime, 2.0f);
        EXPECT_FALSE(d.m_IsShown);
    }

    frames(1);
    std::vector<sky::Sprite*> bands = shown("game_yunshi01.png");
    // Two drops are queued but one band is out, since the second warning has to wait for the first
    // launch and the pause after it.
    ASSERT_EQ(bands.size(), 1u);
    // The reference keeps the sprite alive after the layer lets go of it, so its missing parent
    // can still be checked below.
    sky::RefPtr<sky::Sprite> band(bands[0]);
    EXPECT_EQ(band->getPosition(), (sky::Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(band->getScaleX(), 1.0f);
    // The band picture is 20 high and is stretched 48 times to cover the full height of 960.
    EXPECT_FLOAT_EQ(band->getScaleY(), 960.0f / 20.0f);
    EXPECT_EQ(meteorites().m_Drops[0].m_WarnSprite, band.get());

    int frame = 1;
    while (meteorites().m_Items.empty() && frame < 200) frames(1), ++frame;
    const int launched = frame;
    EXPECT_NEAR(launched * kFrame, kWarn, 1.5f * kFrame);
    sky::Node* first = meteorites().m_Items.at(0);
    EXPECT_EQ(first->getParent(), layer_);
    // The field reaches from -480 to 480, so the rock's centre starts above the top edge.
    EXPECT_EQ(first->getPosition(), (sky::Vec2{0.0f, 540.0f}));
    EXPECT_EQ(first->getAnchorPoint(), (sky::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(first->getContentSize(), (sky::Size{128.0f, 128.0f}));

    // The band blinks until its warning is over, then leaves.
    frames(2);
    // These two frames have to be counted as well, or the gap measured below would come out two
    // frames short.
    frame += 2;
    EXPECT_EQ(band->getParent(), nullptr);

    auto secondShown = [this] {
        return meteorites().m_Drops.size() == 1 && meteorites().m_Drops[0].m_IsShown;
    };
    while (!secondShown() && frame < 400) frames(1), ++frame;
    ASSERT_TRUE(secondShown());
    // Measured from the first launch to the second band: the row's "time" of 2 s, plus at most two
    // and a half frames of rounding.
    const float gap = (frame - launched) * kFrame;
    EXPECT_GE(gap, 2.0f);
    EXPECT_LE(gap, 2.0f + 2.5f * kFrame);
    ASSERT_EQ(shown("game_yunshi01.png").size(), 1u);
    EXPECT_EQ(shown("game_yunshi01.png")[0]->getPositionX(), 256.0f);
    EXPECT_TRUE(player_->alive());
}

TEST_F(MeteoriteTest, AMeteoriteKillsWhereItsPictureIsDrawn) {
    // The picture is centred on the meteorite's position; a box hanging off one corner would
    // kill players the meteorite visibly misses and spare ones it visibly strikes.
    struct Case {
        const char* what;
        sky::Vec2 offset;  // meteorite centre minus player centre
        bool dies;
    };
    const Case cases[] = {
        {"picture over the player, right of centre", {50.0f, 0.0f}, true},
        {"picture over the player, above centre", {0.0f, 50.0f}, true},
        {"picture over the player, below-left", {-60.0f, -60.0f}, true},
        {"picture just clear on the left", {-84.0f, 0.0f}, false},
        {"picture just clear below", {0.0f, -84.0f}, false},
        {"picture just clear on the right", {84.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meteorites().clear();
        player_->reset();
        player_->setPosition(sky::Vec2{-256.0f, -250.0f});  // clear of lane 2
        meteorites().CreatYunShi(2);
        flyUntil(1);
        const sky::Rect box = player_->getBoundingBox();
        const sky::Vec2 centre{box.getMidX(), box.getMidY()};
        // With a box no wider than 20 and a picture 128 wide, the two stop touching sideways at 64
        // + 10 = 74. That is why an offset of 60 counts as a hit and 84 as a miss.
        ASSERT_LE(box.size.width, 20.0f);
        // Raised by one frame's fall, which the update takes off again, so the rock ends up at
        // exactly the offset the row names.
        falling()[0]->setPosition(centre + c.offset + sky::Vec2{0.0f, kStep});
        meteorites().update(kFrame, player_);
        EXPECT_EQ(player_->alive(), !c.dies);
    }
}

TEST_F(MeteoriteTest, AProtectedPlayerFreezesTheRestUntilItsProtectionEnds) {
    reload(R"([{"one": 1, "two": 5, "three": 3, "time": 0})" + std::string(8, ' ') + "]");
    player_->setPosition(sky::Vec2{-60.0f, -300.0f});  // clear of lanes 0 and 4
    meteorites().CreatYunShi(0);
    flyUntil(2);
    // Two more updates bring out the third drop's band, which gives the test a running warning to
    // see frozen.
    meteorites().update(kFrame, player_);
    meteorites().update(kFrame, player_);
    ASSERT_EQ(meteorites().m_Drops.size(), 1u);
    ASSERT_TRUE(meteorites().m_Drops[0].m_IsShown);

    std::vector<sky::Node*> rocks = falling();
    // The first rock overlaps the player and the second is far away, so the second shows whether
    // the others stand still while the first is held off.
    rocks[0]->setPosition(player_->getPosition() + sky::Vec2{0.0f, 30.0f});
    rocks[1]->setPosition(sky::Vec2{256.0f, 300.0f});
    const float warnLeft = meteorites().m_Drops[0].m_WarnTime;
    player_->setProtectTime(1.0f);

    // The controller alone is updated here, so the test itself decides when the protection ends.
    for (int i = 0; i < 3; ++i) meteorites().update(kFrame, player_);
    EXPECT_TRUE(player_->alive());
    EXPECT_EQ(rocks[1]->getPosition(), (sky::Vec2{256.0f, 300.0f}));
    EXPECT_EQ(meteorites().m_Drops[0].m_WarnTime, warnLeft);

    player_->setProtectTime(0.0f);
    // The first rock never moved off the player, so a single update without protection is enough
    // to kill.
    meteorites().update(kFrame, player_);
    EXPECT_FALSE(player_->alive());
    // A player that is down stops the meteorites altogether.
    const sky::Vec2 at = rocks[1]->getPosition();
    meteorites().update(kFrame, player_);
    EXPECT_EQ(rocks[1]->getPosition(), at);
}

TEST_F(MeteoriteTest, ANukeOrASprintStartSweepsTheSkyButBandsBlinkOn) {
    for (bool sprint : {false, true}) {
        SCOPED_TRACE(sprint ? "sprint" : "nuke");
        // The second round needs a fresh start: no rocks or drops left over, and no sprint still
        // running.
        meteorites().clear();
        if (data_->m_IsChongCi) manager().ChongCiEnd();
        player_->setPosition(sky::Vec2{-60.0f, -300.0f});
        reload(R"([{"one": 1, "two": 5, "time": 0})" + std::string(8, ' ') + "]");
        meteorites().CreatYunShi(0);
        flyUntil(1);
        meteorites().update(kFrame, player_);
        meteorites().update(kFrame, player_);
        ASSERT_TRUE(meteorites().m_Drops[0].m_IsShown);
        // Held by a reference because the drop that pointed to the band is about to be cleared.
        sky::RefPtr<sky::Node> band(meteorites().m_Drops[0].m_WarnSprite);

        if (sprint) {
            manager().ChongCi(5.0f);
        } else {
            manager().UseHeDan(true);
        }
        EXPECT_TRUE(meteorites().m_Items.empty());
        EXPECT_TRUE(meteorites().m_Drops.empty());
        // The band outlives its drop. It stays on the layer and goes by itself once its warning
        // time has run out, which the extra frame below allows for.
        EXPECT_EQ(band->getParent(), layer_);
        step(static_cast<int>(kWarn * 60.0f) + 1, kFrame);
        EXPECT_EQ(band->getParent(), nullptr);
    }
}

TEST_F(MeteoriteTest, PatternsFollowTheStageAndWaitOutASprint) {
    // Pattern i of the fixture's table waits i seconds, which names the pattern drawn.
    struct Case {
        int level;
        int lowest;
        int highest;
    };
    // Levels 7 and 8 sit on either side of the border: up to 7 the patterns 0 to 7 are drawn, from
    // 8 on patterns 8 and 9.
    for (const Case& c : {Case{0, 0, 7}, Case{7, 0, 7}, Case{8, 8, 9}, Case{12, 8, 9}}) {
        data_->m_CurLevel = c.level;
        std::set<int> rows;
        for (int i = 0; i < 200; ++i) {
            layer_->CreatYunShi(10.0f);
            ASSERT_FALSE(meteorites().m_Drops.empty());
            // Reading the first drop works because a new pattern replaces the old queue. If drops
            // were appended, this would keep returning the first draw.
            rows.insert(static_cast<int>(meteorites().m_Drops[0].m_WaitTime));
        }
        // The set is sorted, so its ends are the lowest and highest pattern drawn. Both must match
        // exactly, so 200 draws have to reach each end of the range as well as stay inside it.
        EXPECT_EQ(*rows.begin(), c.lowest) << "level " << c.level;
        EXPECT_EQ(*rows.rbegin(), c.highest) << "level " << c.level;
    }

    meteorites().clear();
    data_->m_IsChongCi = true;
    layer_->CreatYunShi(10.0f);
    EXPECT_TRUE(meteorites().m_Drops.empty());
    data_->m_IsChongCi = false;
}

TEST_F(MeteoriteTest, AMissingPatternLogsAndSchedulesNothing) {
    struct Case {
        const char* table;
        int level;
        const char* line;
    };
    // The tables are an empty list, an object instead of a list, and a list of exactly eight rows,
    // which serves levels 0 to 7 but leaves nothing for level 8.
    const Case cases[] = {
        {"[]", 0, "meteorite.json has no pattern"},
        {"{}", 3, "meteorite.json has no pattern"},
        {R"([{"one":1,"time":1},{"one":1,"time":1},{"one":1,"time":1},{"one":1,"time":1},
            {"one":1,"time":1},{"one":1,"time":1},{"one":1,"time":1},{"one":1,"time":1}])",
         8, "meteorite.json has no pattern for stage 8 and later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        reload(c.table);
        data_->m_CurLevel = c.level;
        // The log keeps growing from row to row and the first two rows expect the same text, so
        // the check is for one line more than before.
        const int before = countLogLines(c.line);
        layer_->CreatYunShi(10.0f);
        EXPECT_TRUE(meteorites().m_Drops.empty());
        EXPECT_EQ(countLogLines(c.line), before + 1);
        frames(2);
        EXPECT_TRUE(meteorites().m_Items.empty());
    }
    // A negative index passed straight to the controller must queue nothing.
    meteorites().CreatYunShi(-1);
    EXPECT_TRUE(meteorites().m_Drops.empty());
}

// A lane beyond int's range (read as INT_MIN) used to overflow turning it into a lane index.
TEST_F(MeteoriteTest, ALaneBeyondIntsRangeStaysAtItsLimit) {
    reload(R"([{"one":-3000000000,"two":4000000000,"time":1}])");
    meteorites().CreatYunShi(0);
    ASSERT_EQ(meteorites().m_Drops.size(), 2u);
    // Turning a table value into a lane subtracts 1. The low value is already at INT_MIN and must
    // stay there, while 4000000000 is first cut to INT_MAX and then becomes INT_MAX - 1.
    EXPECT_EQ(meteorites().m_Drops[0].m_Lane, INT_MIN);
    EXPECT_EQ(meteorites().m_Drops[1].m_Lane, INT_MAX - 1);
    frames(120);  // warned and launched far off the screen, without a fault
}

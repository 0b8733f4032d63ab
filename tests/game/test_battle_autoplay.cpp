#include "test_battle_fixture.h"

#include <cmath>
#include <limits>
#include "AutoPilot.h"

#include "engine/platform/TouchInjection.h"

// The --autoplay bot, flying through injected touches only.
class AutoPilotTest : public BattleTest {
protected:
    void TearDown() override {
        pilot_.release();
        BattleTest::TearDown();
    }

    // Returns how far sideways the plane went at most.
    float fly(float seconds) {
        float widest = 0.0f;
        for (int i = 0, n = static_cast<int>(seconds * 60.0f); i < n; ++i) {
            pilot_.step(kFrame);
            frames(1);
            widest = std::max(widest, std::fabs(player_->getPositionX()));
        }
        return widest;
    }

    AutoPilot pilot_;
};

TEST_F(AutoPilotTest, DodgesAShotAndACraftComingStraightAtIt) {
    struct Case {
        const char* what;
        int kind;  // 0 a hostile bullet, else an enemy kind flying down
    };
    for (const Case& c : {Case{"bullet", 0}, Case{"fodder", Kind_Fodder}}) {
        reconfigure({{45, -8.0}});
        player_->setPosition(sky::Vec2{0.0f, -250.0f});
        const sky::Vec2 start{0.0f, 150.0f};
        if (c.kind == 0) {
            bulletAt(2, start, {0.0f, -500.0f});
        } else {
            enemyAt(c.kind, start)->setRotation(0.0f);
        }
        const float widest = fly(1.5f);
        EXPECT_TRUE(player_->alive()) << c.what;
        EXPECT_TRUE(sky::isInjectedTouchDown()) << "the finger stays down while it flies";
        EXPECT_GT(widest, 20.0f) << c.what << ": it stepped aside";
        BulletController::clear();
        EnemyController::clear();
    }
}

TEST_F(AutoPilotTest, OnlyTheTouchListenerMovesThePlane) {
    bulletAt(2, {0.0f, 150.0f}, {0.0f, -500.0f});
    // Without its listener the plane cannot be dragged: the bot has no other way to move it.
    sky::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(player_);
    EXPECT_FLOAT_EQ(fly(1.5f), 0.0f);
    EXPECT_FALSE(player_->alive());
}

TEST_F(AutoPilotTest, LiftsTheFingerWhenThePlayerIsDown) {
    fly(0.1f);
    ASSERT_TRUE(sky::isInjectedTouchDown());
    player_->setProtectTime(0.0f);
    bulletAt(2, player_->getPosition());
    frames(1);
    ASSERT_FALSE(player_->alive());
    pilot_.step(kFrame);
    EXPECT_FALSE(sky::isInjectedTouchDown());
}

// A NaN is out of no box, so it reaches every spot the bot judges and no escape scores at all:
// the bot stays where it is and reports the floor score (and so reaches for an item). A huge
// position is judged spot by spot too, and a shot far off still leaves it free to move.
TEST_F(AutoPilotTest, ANaNLeavesNoEscapeAndAFarShotLeavesItFree) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        sky::Vec2 plane, shot;
        bool cornered;
        float lookAhead = 0.12f;
    };
    for (const Case& c : {Case{"a shot at NaN", {0.0f, -250.0f}, {nan, 150.0f}, true},
                          Case{"a shot moving at NaN", {0.0f, -250.0f}, {0.0f, nan}, true},
                          Case{"a plane at NaN", {nan, -250.0f}, {0.0f, 150.0f}, true},
                          Case{"a NaN look-ahead", {0.0f, -250.0f}, {0.0f, 150.0f}, true, nan},
                          Case{"a plane far off the field", {2e6f, -250.0f}, {0.0f, 150.0f}, false},
                          Case{"a shot far off", {0.0f, -250.0f}, {230.0f, 300.0f}, false}}) {
        player_->setPosition(c.plane);
        bulletAt(2, c.shot, {0.0f, -500.0f});
        float best = 0.0f;
        const sky::Vec2 target = AutoPilot::chooseTarget(*player_, c.lookAhead, {}, &best);
        if (c.cornered) {
            EXPECT_EQ(best, -1e30f) << c.what;
            // It stays put: where the plane is (a NaN compares equal to nothing, itself included).
            EXPECT_TRUE(std::isnan(c.plane.x) ? std::isnan(target.x) : target == c.plane) << c.what;
        } else {
            EXPECT_GT(best, -1e30f) << c.what;
        }
        BulletController::clear();
    }
}

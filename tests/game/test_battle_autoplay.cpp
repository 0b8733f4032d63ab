#include "test_battle_fixture.h"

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

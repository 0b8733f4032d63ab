/*
 * Starts a battle, halts it the way the HUD does and checks what the panel does with it: resume
 * it, drop it for the menu, or keep touches from the nodes around it. Each test takes its panel
 * from pause(), which stops the director before the panel is created. The first two tests call the
 * panel's callbacks directly, while the last one reaches the continue button through a tap.
 */
#include "PauseLayer.h"
#include "test_settlement_fixture.h"

// The pause panel over a running battle.
class PauseTest : public BattlePanelTest {
protected:
    // What the HUD's pause button does.
    PauseLayer* pause() {
        sky::Director::getInstance()->pause();
        sky::AudioEngine::getInstance()->pauseBackgroundMusic();
        PauseLayer* panel = PauseLayer::create();
        // EXPECT and not ASSERT, because a gtest ASSERT cannot stand in a function that returns a
        // value; each caller asserts the pointer again.
        EXPECT_NE(panel, nullptr);
        if (panel) root_->addChild(panel, 20);
        return panel;
    }
};

TEST_F(PauseTest, ContinueResumesTheBattleWhereItStopped) {
    startBattle();
    run(2.5f);
    Bullet* shot = bulletAt(2, {100.0f, 300.0f}, {0.0f, -100.0f});
    frames(1);
    const sky::Vec2 before = shot->getPosition();
    const int distance = data_->m_CurDistance;
    PauseLayer* panel = pause();
    ASSERT_NE(panel, nullptr);
    run(1.0f);
    EXPECT_EQ(shot->getPosition(), before);
    EXPECT_EQ(data_->m_CurDistance, distance);

    // Drops the requests made so far, so that the one ResumeMusic counted below comes from
    // continueCallback().
    sky::AudioEngine::getInstance()->clearRequests();
    panel->continueCallback(nullptr);
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
    EXPECT_TRUE(childrenOf<PauseLayer>(root_).empty());
    EXPECT_EQ(musicRequests(sky::AudioRequest::Kind::ResumeMusic), 1);
    frames(2);
    EXPECT_LT(shot->getPositionY(), before.y);
    EXPECT_EQ(data_->m_GameState, GameState_Fight);
}

TEST_F(PauseTest, BackLeavesForAFreshMenuWithoutCreditingTheBattle) {
    struct Case {
        const char* name;
        bool playerGone;  // already removed when back is pressed
    };
    for (const Case c : {Case{"with the player", false}, Case{"player already gone", true}}) {
        SCOPED_TRACE(c.name);
        // Saved values are smaller than the battle's, so crediting would show: gold would become
        // 150, score and distance 999.
        data_->m_Gold = 100;
        data_->m_HightestScore = 5;
        data_->m_HightestDistance = 6;
        data_->SaveData();
        startBattle();
        run(2.5f);
        AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 300.0f});
        data_->m_CurGold = 50;
        data_->m_CurScore = 999;
        data_->m_CurDistance = 999;
        if (c.playerGone) data_->m_Player->removeFromParentAndCleanup(true);
        PauseLayer* panel = pause();
        ASSERT_NE(panel, nullptr);
        panel->backCallback(nullptr);
        EXPECT_FALSE(sky::Director::getInstance()->isPaused());
        EXPECT_EQ(data_->m_Player, nullptr);
        // These statics outlive the scene, so leaving must return the enemy to its pool and clear
        // both layer pointers.
        EXPECT_TRUE(EnemyController::_fodderPool.contains(enemy));
        EXPECT_EQ(EnemyController::_enemyLayer, nullptr);
        EXPECT_EQ(BulletController::_bulletLayer, nullptr);
        frames(1);
        EXPECT_TRUE(menuIsRunning());
        EXPECT_EQ(data_->m_GameState, GameState_Menu);
        EXPECT_EQ(data_->m_Gold, 100);
        EXPECT_EQ(storedInt("m_Gold"), 100);
        EXPECT_EQ(storedInt("m_HightestScore"), 5);
        EXPECT_EQ(storedInt("m_HightestDistance"), 6);
        // The old HUD hears nothing while it waits to be freed.
        sky::NotificationCenter::getInstance()->postNotification("UpdateScore");
        sky::NotificationCenter::getInstance()->postNotification("UpdateMoney");
        frames(1);
    }
}

TEST_F(PauseTest, ThePanelTakesEveryTouchButItsButtons) {
    startBattle();
    run(2.5f);
    TouchProbe* probe = addProbe(root_);
    // The count of 1 proves that the probe works; staying at 1 under the panel then means the
    // touch was taken.
    tap(sky::Vec2{40.0f, 900.0f});
    ASSERT_EQ(probe->seen, 1) << "the probe hears touches without a panel";
    PauseLayer* panel = pause();
    ASSERT_NE(panel, nullptr);
    tap(sky::Vec2{40.0f, 900.0f});
    EXPECT_EQ(probe->seen, 1);
    tap(panel->getContinueItem()->convertToWorldSpaceAR(sky::Vec2{}));
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
    EXPECT_TRUE(childrenOf<PauseLayer>(root_).empty());
}

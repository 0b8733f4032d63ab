/*
 * Shoots the player down in a full battle scene and checks both ways out of the revive panel: a
 * tap that spends an item, and a countdown that runs out. Each test goes through dieWithItems(),
 * which leaves the panel freshly opened, and then moves the game clock with run(). Results are
 * read from the live profile in data_, from the stored keys and from the children of root_, where
 * the panel and later the settlement hang.
 */
#include "engine/render/ProgressTimer.h"
#include "test_settlement_fixture.h"

// The revive panel's three seconds: spend an item, or let the battle end.
class ReviveTest : public BattlePanelTest {
protected:
    // The count has to be in place before the plane dies, since it decides whether a panel opens:
    // with 0 items the death leads straight to the settlement. Returns null after a failed
    // expectation, so callers assert on the result before using it.
    RebornLayer* dieWithItems(int items) {
        data_->m_rebornCount = items;
        data_->SaveData();
        startBattle();
        run(0.5f);
        shootDown();
        std::vector<RebornLayer*> panels = childrenOf<RebornLayer>(root_);
        EXPECT_EQ(panels.size(), 1u);
        return panels.empty() ? nullptr : panels[0];
    }
};

TEST_F(ReviveTest, TheBarEmptiesFromTheRightOverThreeSeconds) {
    RebornLayer* panel = dieWithItems(1);
    ASSERT_NE(panel, nullptr);
    run(1.5f);
    EXPECT_NEAR(panel->getBar()->getPercentage(), 50.0f, 1.0f);
    const sky::Rect shown = panel->getBar()->visibleFraction();
    EXPECT_NEAR(shown.getMinX(), 0.0f, 0.01f) << "anchored at its left end";
    EXPECT_NEAR(shown.getMaxX(), 0.5f, 0.01f);
    EXPECT_NEAR(panel->getBar()->getPositionY(), 480.0f - 57.0f, 1e-3f);
    // 1.5 + 1.4 = 2.9 s, a tenth of a second short of the end.
    run(1.4f);
    EXPECT_EQ(settlement(), nullptr) << "not before the bar is empty";
}

TEST_F(ReviveTest, ARevivePressedAtTheLastMomentKeepsTheBattleGoing) {
    RebornLayer* panel = dieWithItems(2);
    ASSERT_NE(panel, nullptr);
    run(2.95f);
    // A finger on the pulsing button.
    tap(sky::Vec2{320.0f, 480.0f});
    EXPECT_EQ(data_->m_rebornCount, 1);
    EXPECT_EQ(storedInt("m_rebornCount"), 1);
    EXPECT_TRUE(childrenOf<RebornLayer>(root_).empty());
    EXPECT_EQ(effectCount("revive.mp3"), 1);
    ASSERT_NE(data_->m_Player, nullptr);
    EXPECT_TRUE(data_->m_Player->alive());
    run(1.0f);
    EXPECT_EQ(settlement(), nullptr);
    EXPECT_EQ(data_->m_GameState, GameState_Fight);
    EXPECT_NE(root_->getChildByTag(998), nullptr);
}

TEST_F(ReviveTest, NoTapEndsTheBattleWithItsResultsAndKeepsTheItem) {
    RebornLayer* panel = dieWithItems(1);
    ASSERT_NE(panel, nullptr);
    // Set after the death, so this is the amount the settlement adds to the wallet read on the
    // next line.
    data_->m_CurGold = 9;
    const int wallet = data_->m_Gold;
    TouchProbe* probe = addProbe(root_);
    // Taps beside the button change nothing and reach nothing below.
    for (const sky::Vec2 p : {sky::Vec2{30.0f, 30.0f}, sky::Vec2{600.0f, 900.0f}, sky::Vec2{320.0f, 200.0f}})
        tap(p);
    EXPECT_EQ(probe->seen, 0);
    EXPECT_EQ(data_->m_rebornCount, 1);
    run(3.05f);
    EXPECT_TRUE(childrenOf<RebornLayer>(root_).empty());
    EXPECT_EQ(root_->getChildByTag(998), nullptr);
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_EQ(data_->m_Player, nullptr);
    GameOverLayer* layer = settlement();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 20);
    run(0.5f);
    EXPECT_EQ(data_->m_Gold, wallet + 9);
    EXPECT_EQ(storedInt("m_rebornCount"), 1);
}

TEST_F(ReviveTest, ARevivedPlayerWithNoItemsLeftGoesStraightToTheSettlement) {
    RebornLayer* panel = dieWithItems(1);
    ASSERT_NE(panel, nullptr);
    panel->reLive_callback();
    ASSERT_EQ(data_->m_rebornCount, 0);
    run(3.5f);  // past the revived plane's protection
    // The only item is spent, so this second death must open no panel.
    shootDown();
    EXPECT_TRUE(childrenOf<RebornLayer>(root_).empty());
    run(0.15f);
    EXPECT_NE(settlement(), nullptr);
    EXPECT_EQ(data_->m_rebornCount, 0);
}

TEST_F(ReviveTest, AReviveWithNoPlayerSpendsNothingAndOpensTheSettlement) {
    RebornLayer* panel = dieWithItems(1);
    ASSERT_NE(panel, nullptr);
    // Removing the node also clears data_->m_Player, as the next assertion confirms, while the
    // panel stays open with nobody to revive.
    data_->m_Player->removeFromParentAndCleanup(true);
    ASSERT_EQ(data_->m_Player, nullptr);
    tap(sky::Vec2{320.0f, 480.0f});
    frames(1);
    EXPECT_EQ(data_->m_rebornCount, 1);
    EXPECT_EQ(storedInt("m_rebornCount"), 1);
    EXPECT_TRUE(childrenOf<RebornLayer>(root_).empty());
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_NE(settlement(), nullptr);
}

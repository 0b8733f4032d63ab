/*
 * Follows the tutorial overlay through a running battle: the item step after the gift, the
 * settlement step, and the shop step that starts a new battle. The guide hangs on a different node
 * each time, namely the scene, the settlement layer or the shop, so the tests pass that parent to
 * guideIn. The item step keeps the director paused until its hole is tapped. Every case also taps
 * or checks what lies under the veil, since the guide must swallow those touches.
 */
#include <vector>

#include "FreeItemLayer.h"
#include "MaskingLayer.h"
#include "ShopLayer.h"
#include "test_settlement_fixture.h"

namespace {

// The guide's steps over a real battle scene, for a profile that has not finished it.
class GuideBattleTest : public BattlePanelTest {
protected:
    void SetUp() override {
        BattlePanelTest::SetUp();
        data_->m_FirstGodHelp = false;
    }
    void TearDown() override {
        // The item step pauses the director, and a test that ends early would hand that pause on
        // to the next one.
        sky::Director::getInstance()->resume();
        BattlePanelTest::TearDown();
    }

    template <class T>
    std::vector<T*> inScene() const {
        // Asks the director anew on each call, because a battle may replace the running scene.
        return findAll<T>(sky::Director::getInstance()->getRunningScene());
    }

    // Null for none and also for several, so a non-null result means exactly one guide.
    static MaskingLayer* guideIn(sky::Node* node) {
        std::vector<MaskingLayer*> guides = childrenOf<MaskingLayer>(node);
        return guides.size() == 1 ? guides[0] : nullptr;
    }

    // The kind 1 and kind 4 guides share the hole from (120, 70), 400 by 120, so its centre at
    // (320, 130) serves both the settlement and the shop.
    static constexpr sky::Vec2 kRestart{320, 130};
    static constexpr sky::Vec2 kItemHole{160, 50};
    static constexpr sky::Vec2 kNukeButton{60, 50};
};

TEST_F(GuideBattleTest, AfterTheGiftTheItemGuideHoldsTheBattleUntilItsHoleIsTapped) {
    startBattle();
    run(3.0f);  // the plane flies in and the gift is offered
    ASSERT_EQ(inScene<FreeItemLayer>().size(), 1u);
    tap(sky::Vec2{320, 280});
    ASSERT_TRUE(inScene<FreeItemLayer>().empty());

    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    MaskingLayer* guide = guideIn(scene);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getKind(), 2);
    EXPECT_EQ(guide->getLocalZOrder(), 1000);
    EXPECT_TRUE(sky::Director::getInstance()->isPaused());

    // The nuke button and the plane are under the veil: neither answers, nothing moves.
    Player* player = data_->m_Player;
    ASSERT_NE(player, nullptr);
    const sky::Vec2 parked = player->getPosition();
    tap(kNukeButton);
    drag(sky::Vec2{320, 230}, sky::Vec2{420, 400}, 5);
    run(0.5f);
    // The one nuke is the gift's, still unspent.
    EXPECT_EQ(data_->m_HeDanCount, 1);
    EXPECT_EQ(player->getPosition(), parked);
    EXPECT_EQ(guideIn(scene), guide);
    EXPECT_TRUE(sky::Director::getInstance()->isPaused());

    // The hole lies over the sprint button, yet the touch only lets the battle go on.
    tap(kItemHole);
    EXPECT_EQ(guideIn(scene), nullptr);
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
    EXPECT_EQ(data_->m_ChongCiCount, 1);
    EXPECT_FALSE(data_->m_IsChongCi);
}

TEST_F(GuideBattleTest, TheSettlementStepSwallowsItsButtonsAndOpensTheShop) {
    GameOverLayer* layer = settle(100, 20, 40);
    ASSERT_NE(layer, nullptr);
    MaskingLayer* guide = guideIn(layer);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getKind(), 1);
    EXPECT_EQ(guide->getLocalZOrder(), 1000);

    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    // On a 640 wide screen these are x 70 and 570 at y 65, left and right of the hole and just
    // below its lower edge at 70.
    for (sky::Vec2 at : {sky::Vec2{size.width / 2 - 250, 65}, sky::Vec2{size.width / 2 + 250, 65}}) {
        tap(at);
        run(0.35f);
    }
    EXPECT_FALSE(menuIsRunning());
    ASSERT_EQ(settlement(), layer);
    EXPECT_TRUE(childrenOf<ShopLayer>(root_).empty());
    // Counted before the tap, because going to the shop must not ask for the music to resume.
    const int musicBefore = musicRequests(sky::AudioRequest::Kind::ResumeMusic);

    tap(kRestart);
    EXPECT_EQ(settlement(), nullptr);
    std::vector<ShopLayer*> shops = childrenOf<ShopLayer>(root_);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), 0);
    EXPECT_EQ(musicRequests(sky::AudioRequest::Kind::ResumeMusic), musicBefore);
}

// Leaving before the numbers came up must still credit the battle.
TEST_F(GuideBattleTest, AnEarlyTapOnTheSettlementStepKeepsTheBattlesGold) {
    data_->m_rebornCount = 0;
    startBattle();
    run(0.5f);
    const int gold = data_->m_Gold;
    shootDown();
    data_->m_CurGold = 40;
    // Steps one frame at a time and stops as soon as the settlement exists; a longer run could let
    // the numbers appear and miss the early case.
    for (int i = 0; i < 120 && !settlement(); ++i) frames(1);
    ASSERT_NE(settlement(), nullptr);
    ASSERT_FALSE(settlement()->isScoreShown());

    tap(kRestart);
    EXPECT_EQ(settlement(), nullptr);
    // The 40 gold must be credited in memory and also saved by the tap.
    EXPECT_EQ(data_->m_Gold, gold + 40);
    EXPECT_EQ(storedInt("m_Gold"), gold + 40);
}

TEST_F(GuideBattleTest, TheShopsStartStepBeginsAFreshBattle) {
    startBattle();
    // True selects the kind 4 step, the one that starts a battle.
    data_->m_FirstShopHelp = true;
    ShopLayer* shop = ShopLayer::create();
    ASSERT_NE(shop, nullptr);
    root_->addChild(shop, 20);
    MaskingLayer* guide = guideIn(shop);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getKind(), 4);
    sky::Scene* before = sky::Director::getInstance()->getRunningScene();

    tap(shop->getHomeItem()->convertToWorldSpaceAR(sky::Vec2::ZERO));
    run(0.35f);
    EXPECT_EQ(sky::Director::getInstance()->getRunningScene(), before);
    EXPECT_FALSE(menuIsRunning());

    // A static flag that would outlast the old scene. It is raised by hand to show that the tap
    // itself lowers it, before the next frame runs.
    GameLayer::isDie = true;
    tap(kRestart);
    EXPECT_FALSE(GameLayer::isDie);
    frames(1);
    sky::Scene* now = sky::Director::getInstance()->getRunningScene();
    ASSERT_NE(now, before);
    EXPECT_NE(dynamic_cast<HelloWorld*>(now->getChildByTag(100)), nullptr);
}

}  // namespace

/*
 * Drives the gift panel through real touches and checks what it does to the pause state, the item
 * counts and the HUD. A test asks the fixture's layer for the panel, looks it up in the node tree
 * and taps screen points. Confirming does not resume the battle: it brings up a kind 2 guide, so
 * the order is always kConfirm, then kGuideHole. The HUD pointer in Battle and the director's
 * pause are shared state, so the fixture sets the one and undoes both.
 */
#include "FightLayer.h"
#include "FreeItemLayer.h"
#include "MaskingLayer.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "test_powerups_fixture.h"

// The first-battle gift panel over the HUD.
class GiftTest : public PowerUpTest {
protected:
    void SetUp() override {
        PowerUpTest::SetUp();
        hud_ = FightLayer::create();
        ASSERT_NE(hud_, nullptr);
        scene_->addChild(hud_, 20, 998);
        Battle::current().setHud(hud_);
        data_->m_FirstGodHelp = false;
    }

    void TearDown() override {
        // Cleared before the base class tears down, so Battle does not keep pointing at a HUD that
        // goes away with the scene.
        Battle::current().setHud(nullptr);
        // A test that stops between the two taps leaves the director paused, and the next test
        // would then start frozen.
        sky::Director::getInstance()->resume();
        PowerUpTest::TearDown();
    }

    // Null means no panel is in the tree, so the same call serves to check that it appeared and
    // that it went.
    FreeItemLayer* panel() const {
        std::vector<FreeItemLayer*> panels = findAll<FreeItemLayer>();
        return panels.empty() ? nullptr : panels[0];
    }

    std::string countShown(UseItemType type) const {
        return hud_->getItemLayer(type)->getCountLabel()->getString();
    }

    static constexpr sky::Vec2 kConfirm{320.0f, 280.0f};
    static constexpr sky::Vec2 kGuideHole{160.0f, 50.0f};
    FightLayer* hud_ = nullptr;
};

TEST_F(GiftTest, ThePanelCoversTheHudAndFreezesTheBattle) {
    layer_->ShowFreeItemLayer(nullptr);
    FreeItemLayer* gift = panel();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getParent(), hud_);
    EXPECT_EQ(gift->getLocalZOrder(), 1000);
    EXPECT_TRUE(sky::Director::getInstance()->isPaused());

    std::vector<sky::LayerColor*> veils = findAll<sky::LayerColor>(gift);
    ASSERT_EQ(veils.size(), 1u);
    EXPECT_EQ(veils[0]->getOpacity(), 80);
    std::vector<sky::Sprite*> pictures;
    for (sky::Node* child : gift->getChildren())
        if (auto* s = dynamic_cast<sky::Sprite*>(child)) pictures.push_back(s);
    ASSERT_EQ(pictures.size(), 2u);
    // (320, 480) is the middle of a 640 by 960 screen.
    for (sky::Sprite* s : pictures) EXPECT_EQ(s->getPosition(), (sky::Vec2{320.0f, 480.0f}));
    std::vector<sky::Menu*> menus = findAll<sky::Menu>(gift);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->getLocalZOrder(), 1);
    std::vector<sky::MenuItem*> buttons = findAll<sky::MenuItem>(menus[0]);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getPosition(), kConfirm);

    // Taps and drags anywhere but the button reach nothing, and nothing moves.
    const sky::Vec2 before = player_->getPosition();
    const int nukes = data_->m_HeDanCount;
    // A probe for the freeze: if time still reached the player, this action would carry it 100 to
    // the right within the 60 frames below.
    player_->runAction(sky::MoveBy::create(0.5f, sky::Vec2{100.0f, 0.0f}));
    tap(sky::Vec2{100.0f, 800.0f});
    tap(sky::Vec2{320.0f, 230.0f});  // on the plane
    drag(sky::Vec2{320.0f, 230.0f}, sky::Vec2{420.0f, 430.0f}, 5);
    tap(hud_->getPauseItem()->convertToWorldSpaceAR(sky::Vec2{}));
    frames(60);
    EXPECT_EQ(player_->getPosition(), before);
    EXPECT_EQ(panel(), gift);
    EXPECT_EQ(data_->m_HeDanCount, nukes);
    EXPECT_TRUE(sky::Director::getInstance()->isPaused());
}

TEST_F(GiftTest, ConfirmGrantsOneNukeAndOneSprintAndTheBattleGoesOn) {
    data_->m_HeDanCount = 2;
    data_->m_ChongCiCount = 0;
    // The default of -1 tells a missing key from a stored zero. The same read after the confirm
    // shows that the grant changes the profile in memory but not the store.
    const int saved = sky::KeyValueStore::getInstance()->getIntegerForKey("m_HeDanCount", -1);
    layer_->ShowFreeItemLayer(nullptr);
    ASSERT_NE(panel(), nullptr);

    tap(kConfirm);

    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(data_->m_HeDanCount, 3);
    EXPECT_EQ(data_->m_ChongCiCount, 1);
    // The labels must show the new counts while the director is still paused.
    EXPECT_EQ(countShown(ItemHeDan), "3");
    EXPECT_EQ(countShown(ItemChongCi), "1");
    EXPECT_EQ(sky::KeyValueStore::getInstance()->getIntegerForKey("m_HeDanCount", -1), saved);
    // The item-button guide holds the battle until its hole is tapped.
    std::vector<MaskingLayer*> guides = findAll<MaskingLayer>();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0]->getKind(), 2);
    EXPECT_EQ(guides[0]->getParent(), runningScene());
    EXPECT_EQ(guides[0]->getLocalZOrder(), 1000);
    EXPECT_TRUE(sky::Director::getInstance()->isPaused());
    tap(kGuideHole);
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
    const sky::Vec2 before = player_->getPosition();
    player_->runAction(sky::MoveBy::create(0.1f, sky::Vec2{50.0f, 0.0f}));
    frames(10);
    EXPECT_NE(player_->getPosition(), before);
}

TEST_F(GiftTest, OnlyAFirstTimePlayerIsOfferedTheGift) {
    for (bool helped : {false, true}) {
        SCOPED_TRACE(helped ? "guide finished" : "first time");
        data_->m_FirstGodHelp = helped;
        layer_->schedulePlayer();
        EXPECT_EQ(panel() != nullptr, !helped);
        EXPECT_EQ(sky::Director::getInstance()->isPaused(), !helped);
        // Calling the callback directly stands in for the tap on the button; it also brings up the
        // guide, which the next line taps away to resume.
        if (FreeItemLayer* gift = panel()) gift->menuCallback(nullptr);
        if (!helped) tap(kGuideHole);
        // Undone by hand so that the second round calls schedulePlayer on a layer without a
        // running schedule from the first.
        layer_->unschedule(&GameLayer::CreatYunShi);
        player_->unscheduleUpdate();
    }
}

TEST_F(GiftTest, WithoutAHudThePanelGoesOnTheSceneSoItCanStillBeConfirmed) {
    Battle::current().setHud(nullptr);
    layer_->ShowFreeItemLayer(nullptr);
    ASSERT_NE(panel(), nullptr);
    // hud_ is still a child of the scene here; only the pointer in Battle decides where the panel
    // goes.
    EXPECT_EQ(panel()->getParent(), scene_);
    tap(kConfirm);
    EXPECT_EQ(panel(), nullptr);
    tap(kGuideHole);
    EXPECT_FALSE(sky::Director::getInstance()->isPaused());
    EXPECT_EQ(data_->m_ChongCiCount, 1);
}

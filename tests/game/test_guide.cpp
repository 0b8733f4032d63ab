/*
 * Checks the tutorial overlay on the menu and in the shop: which step appears for which saved
 * profile, and that touches work only inside its hole. Two profile flags steer it: m_FirstGodHelp
 * ends the guide when true, and m_FirstShopHelp picks between the shop's steps, kind 4 when true
 * and kind 3 when false. A tap in the hole of the menu's kind 0 guide opens the shop, which then
 * puts up its own guide. The profile is a singleton, so tests that need the stored state destroy
 * it and let it load again.
 */
#include <string>
#include <vector>

#include "MaskingLayer.h"
#include "SettingLayer.h"
#include "ShopLayer.h"
#include "engine/render/Armature.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "test_menu_fixture.h"

namespace {

// The guide over the menu and the shop, for a profile that has not finished it.
class GuideTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        VexData::GetInstance()->m_FirstGodHelp = false;
    }

    // The profile a previous run left on disk, then a new process enters the menu.
    void restartWith(bool godHelp, bool shopHelp) {
        // The flags go through the store on purpose: after DestroyInstance the old pointer is
        // dead, and startMenu works with what a fresh load finds.
        VexData* data = VexData::GetInstance();
        data->m_FirstGodHelp = godHelp;
        data->m_FirstShopHelp = shopHelp;
        data->SaveData();
        VexData::DestroyInstance();
        startMenu();
    }

    // Looks at direct children only, so a guide attached to some other node does not count for
    // this panel.
    static std::vector<MaskingLayer*> guidesIn(sky::Node* node) {
        std::vector<MaskingLayer*> out;
        for (sky::Node* child : node->getChildren())
            if (auto* guide = dynamic_cast<MaskingLayer*>(child)) out.push_back(guide);
        return out;
    }
    // Gives -1 for no guide and also for more than one, so comparing the kind checks at the same
    // time that there is exactly one.
    static int guideKind(sky::Node* node) {
        std::vector<MaskingLayer*> guides = guidesIn(node);
        return guides.size() == 1 ? guides[0]->getKind() : -1;
    }

    // The centre of the kind 0 hole: 80 + 480 / 2 = 320 and 220 + 60 / 2 = 250.
    static constexpr sky::Vec2 kStartPrompt{320, 250};
};

TEST_F(GuideTest, EveryKindDarkensAllButItsHoleAndPointsIntoIt) {
    struct Case {
        int kind;
        const char* movement;
        sky::Rect hole;
    } const cases[] = {
        {0, "KaiShiYouXi", {80, 220, 480, 60}}, {1, "Kaishi", {120, 70, 400, 120}},
        {2, "DaoJu", {120, 10, 80, 80}},        {3, "GouMai", {150, 660, 460, 160}},
        {4, "Kaishi", {120, 70, 400, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        MaskingLayer* guide = MaskingLayer::create(c.kind);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getTouchArea(), c.hole);
        const sky::Vec2 centre{c.hole.getMidX(), c.hole.getMidY()};

        std::vector<sky::ClippingNode*> clips = findAll<sky::ClippingNode>(guide);
        ASSERT_EQ(clips.size(), 1u);
        // Inverted clipping draws the veil outside the stencil. Without it only the hole would be
        // dark.
        EXPECT_TRUE(clips[0]->isInverted());
        std::vector<sky::LayerColor*> veils = findAll<sky::LayerColor>(clips[0]);
        ASSERT_EQ(veils.size(), 1u);
        EXPECT_EQ(veils[0]->getOpacity(), 110);
        EXPECT_EQ(veils[0]->getContentSize(), director()->getVisibleSize());
        auto* stencil = dynamic_cast<sky::DrawNode*>(clips[0]->getStencil());
        ASSERT_NE(stencil, nullptr);
        EXPECT_EQ(stencil->getPosition(), centre);
        // Two triangles make up one filled rectangle.
        EXPECT_EQ(stencil->getTriangleCount(), 2u);

        std::vector<sky::Armature*> pointers = findAll<sky::Armature>(guide);
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_EQ(pointers[0]->getArmatureName(), "Ef_YinDao");
        EXPECT_EQ(pointers[0]->getAnimation()->getCurrentMovementID(), c.movement);
        EXPECT_EQ(pointers[0]->getPosition(), centre);
    }
    // Kinds run from 0 to 4, and the first number past them yields no layer.
    EXPECT_EQ(MaskingLayer::create(5), nullptr);
}

TEST_F(GuideTest, MenuTouchesOutsideTheHoleReachNothing) {
    startMenu();
    MainLayer* buttons = panelAs<MainLayer>();
    ASSERT_NE(buttons, nullptr);
    std::vector<MaskingLayer*> guides = guidesIn(buttons);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0]->getKind(), 0);
    EXPECT_EQ(guides[0]->getLocalZOrder(), 1000);

    // Every button and the empty space (which would open the shop at once), and just past
    // each edge of the hole.
    for (sky::Vec2 at : {kHangar, kShop, kSettings, kEmpty, sky::Vec2{79.5f, 250}, sky::Vec2{560.5f, 250},
                         sky::Vec2{320, 219.5f}, sky::Vec2{320, 280.5f}}) {
        // The hole covers x 80 to 560 and y 220 to 280, so the last four points miss it by half a
        // unit each.
        tap(at);
        // A button that did get the touch may switch panels only after an animation, so the check
        // waits before it looks.
        stepSeconds(0.35f);
        EXPECT_EQ(panelAs<MainLayer>(), buttons) << at.x << "," << at.y;
    }
    EXPECT_EQ(requests(sky::AudioRequest::Kind::PlayEffect), 0);
}

TEST_F(GuideTest, TheStartPromptOpensTheShopAtOnceWithoutAPressOrMusicChange) {
    startMenu();
    ASSERT_NE(panelAs<MainLayer>(), nullptr);
    // Comparing the number of requests covers press sounds and music changes alike.
    const size_t audioBefore = sky::AudioEngine::getInstance()->requests().size();

    tap(kStartPrompt);

    // Looked up without a further step, because the shop has to replace the buttons within the tap
    // itself.
    auto* shop = panelAs<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 0);
    EXPECT_EQ(sky::AudioEngine::getInstance()->requests().size(), audioBefore);
    EXPECT_EQ(guideKind(shop), 4);
}

TEST_F(GuideTest, AnyEdgeOfTheHoleCountsAsInside) {
    runScene();
    for (sky::Vec2 at : {sky::Vec2{150, 660}, sky::Vec2{610, 660}, sky::Vec2{150, 820}, sky::Vec2{610, 820},
                         sky::Vec2{380, 660}, sky::Vec2{150, 740}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        // Kind 3 covers x 150 to 610 and y 660 to 820, so the points are its four corners and the
        // middles of its bottom and left edges. A touch that counts takes the guide off its
        // parent, hence a new one for each point.
        MaskingLayer* guide = MaskingLayer::create(3);
        ASSERT_NE(guide, nullptr);
        runningScene()->addChild(guide, 1000);
        tap(at);
        EXPECT_EQ(guide->getParent(), nullptr);
    }
}

// Where each profile state leads: the menu's guide, then the shop's step behind its hole.
TEST_F(GuideTest, TheLoopPicksUpFromWhatTheProfileSaved) {
    // A kind of -1 stands for no guide. The stored flags are what the store must hold once the
    // shop has opened.
    struct Case {
        const char* name;
        bool god, shop;
        int menuKind, shopKind;
        bool storedGod, storedShop;
    } const cases[] = {
        {"new player", false, true, 0, 4, false, false},
        // Closed after the last shop step before anything saved: straight to the details panel.
        {"closed after the last step", false, false, 0, 3, false, false},
        {"guide finished", true, false, -1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWith(c.god, c.shop);
        MainLayer* buttons = panelAs<MainLayer>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(guideKind(buttons), c.menuKind);
        // A finished profile has no prompt to tap, so that row ends here.
        if (c.menuKind < 0) continue;
        tap(kStartPrompt);
        auto* shop = panelAs<ShopLayer>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(guideKind(shop), c.shopKind);
        // Drops the profile in memory, so the next two reads come from the store. For the new
        // player the shop flag was saved as true before the menu and must now be false, which
        // shows that opening the shop saved it.
        VexData::DestroyInstance();
        EXPECT_EQ(VexData::GetInstance()->m_FirstGodHelp, c.storedGod);
        EXPECT_EQ(VexData::GetInstance()->m_FirstShopHelp, c.storedShop);
    }
}

TEST_F(GuideTest, ARebuiltButtonLayerBringsTheGuideBackUntilItIsFinished) {
    startMenu();
    for (int round = 0; round < 2; ++round) {
        // SwitchPanel hands back the new panel, so each round ends with a newly built MainLayer
        // that has to decide about the guide again.
        auto* settings = SwitchPanel<SettingLayer>(panel());
        ASSERT_NE(settings, nullptr);
        auto* buttons = SwitchPanel<MainLayer>(settings);
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(guideKind(buttons), 0) << "round " << round;
    }
    // Set in memory without a save: the live profile decides, not the store.
    VexData::GetInstance()->m_FirstGodHelp = true;
    auto* buttons = SwitchPanel<MainLayer>(SwitchPanel<SettingLayer>(panel()));
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(guidesIn(buttons).empty());
}

TEST_F(GuideTest, TheDetailsStepOnlyLeavesAndBuysNothing) {
    // With both flags false the shop opens on kind 3.
    restartWith(false, false);
    tap(kStartPrompt);
    auto* shop = panelAs<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(guideKind(shop), 3);
    const int gold = VexData::GetInstance()->m_Gold;

    // The home button lies outside the kind 3 hole, so this tap must neither leave the shop nor
    // end the step.
    tap(shop->getHomeItem()->convertToWorldSpaceAR(sky::Vec2::ZERO));
    stepSeconds(0.35f);
    EXPECT_EQ(panelAs<ShopLayer>(), shop);
    EXPECT_EQ(guideKind(shop), 3);

    // The buy button lies inside the hole: the touch takes the guide away, not the gold.
    tap(shop->getBuyItem()->convertToWorldSpaceAR(sky::Vec2::ZERO));
    stepSeconds(0.35f);
    EXPECT_TRUE(guidesIn(shop).empty());
    EXPECT_EQ(VexData::GetInstance()->m_Gold, gold);
    // From now on the shop's own buttons answer.
    tap(shop->getBuyItem()->convertToWorldSpaceAR(sky::Vec2::ZERO));
    stepSeconds(0.35f);
    // Only a drop is checked, so the test does not depend on the price.
    EXPECT_LT(VexData::GetInstance()->m_Gold, gold);
}

}  // namespace

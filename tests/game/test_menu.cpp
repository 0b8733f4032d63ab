/*
 * Drives the main menu as a player does, with taps at screen points, key releases and stepped
 * frames, then looks at which panel the menu layer holds. The button layer is replaced by the
 * panel it opens, so exactly one panel is expected at a time. A tap on empty space switches at
 * once, while a button first plays its pulse, and several tests rest on that difference in timing.
 * Sound is recorded, so music checks count requests.
 */
#include "BackGroundLayer.h"
#include "ChooseLayer.h"
#include "SettingLayer.h"
#include "ShopLayer.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "test_menu_fixture.h"

namespace {

using Kind = sky::AudioRequest::Kind;

TEST_F(MenuTest, EnteringBuildsTheSceneAndRestartsTheMenuMusic) {
    // Set to something other than the menu state, so the check below proves that entering the
    // scene changes it.
    VexData::GetInstance()->m_GameState = GameState_Over;
    MainMenuScene* layer = startMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 0);
    EXPECT_EQ(VexData::GetInstance()->m_GameState, GameState_Menu);

    auto* background = dynamic_cast<BackGroundLayer*>(layer->getChildByTag(88));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getLocalZOrder(), -1);
    EXPECT_EQ(background->getBackGroundType(), BGTypeGround);
    auto* buttons = dynamic_cast<MainLayer*>(layer->getChildByTag(89));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getLocalZOrder(), 19);

    ASSERT_EQ(requests(Kind::PlayMusic), 1);
    for (const auto& r : sky::AudioEngine::getInstance()->requests()) {
        if (r.kind == Kind::PlayMusic) {
            EXPECT_EQ(r.file, "Star_Chaser.mp3");
            EXPECT_TRUE(r.loop);
        }
    }

    // A second entry (home from a settlement) plays it again from the start.
    runScene(MainMenuScene::createScene());
    // The recording was not cleared in between, so 2 is the first entry plus this one.
    EXPECT_EQ(requests(Kind::PlayMusic, "Star_Chaser.mp3"), 2);
}

TEST_F(MenuTest, SavedSwitchesSilenceTheirVolumesButTheMusicStillStarts) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;
    };
    for (const Case c : {Case{true, true, 1, 1}, Case{false, true, 0, 1}, Case{true, false, 1, 0},
                         Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
        auto* audio = sky::AudioEngine::getInstance();
        // The sound engine is shared by the rows. Without this reset the music volume of 0 from
        // the second row could carry into the third, which expects 1, and old play requests would
        // spoil the count of one.
        audio->setBackgroundMusicVolume(1);
        audio->setEffectsVolume(1);
        audio->clearRequests();
        startMenu(c.music, c.sound);
        EXPECT_EQ(requests(Kind::PlayMusic, "Star_Chaser.mp3"), 1);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_EQ(audio->getEffectsVolume(), c.effectsVolume);
    }
}

TEST_F(MenuTest, ButtonLayerShowsItsArtworkAndButtons) {
    startMenu();
    auto* buttons = panelAs<MainLayer>();
    ASSERT_NE(buttons, nullptr);
    const struct {
        sky::MenuItemSprite* item;
        sky::Vec2 at;
    } expected[] = {{buttons->getJikuItem(), kHangar},
                    {buttons->getShopItem(), kShop},
                    {buttons->getSheZhiItem(), kSettings}};
    for (const auto& e : expected) {
        ASSERT_NE(e.item, nullptr);
        EXPECT_EQ(e.item->getParent(), buttons->getMenu());
        // Looks the button up by the point a finger would touch, so a button that exists but sits
        // in the wrong place fails as well.
        EXPECT_EQ(buttons->getMenu()->itemForTouch(e.at), e.item);
    }
    EXPECT_EQ(buttons->getMenu()->getLocalZOrder(), 20);
    // Every picture came from the atlas: a placeholder would mean a wrong frame name.
    EXPECT_EQ(countLogLines("placeholder"), 0) << dumpTree();
    EXPECT_EQ(countLogLines("not found"), 0) << dumpTree();

    sky::Sprite* word = buttons->getStartWord();
    EXPECT_FLOAT_EQ(word->getScale(), 0.8f);
    // The start word fades from full opacity to about 80 in half a second and back in the next
    // half. The tolerance of 3 leaves room for the fade not ending exactly on a frame.
    stepSeconds(0.5f);
    EXPECT_NEAR(word->getOpacity(), 80, 3);
    stepSeconds(0.5f);
    EXPECT_NEAR(word->getOpacity(), 255, 3);
}

TEST_F(MenuTest, ATapOnEmptySpaceOpensTheShopAtOnce) {
    startMenu();
    ASSERT_NE(panelAs<MainLayer>(), nullptr);
    tap(kEmpty);
    // No press animation: the shop is in place before the next frame.
    auto* shop = panelAs<ShopLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 20);
    EXPECT_EQ(shop->getTag(), -1);
    EXPECT_TRUE(findAll<MainLayer>().empty());
    // A few frames later it must still be the same object, not a second shop built by a delayed
    // switch.
    step(3);
    EXPECT_EQ(panelAs<ShopLayer>(), shop);
}

// Each button pulses (1.1, 0.9, 1.0) before its panel switch; the panel appears only then.
TEST_F(MenuTest, ButtonsAnimateBeforeTheirPanelSwitch) {
    // The pulse field is the length of the whole animation in seconds. The lambdas capture
    // nothing, which lets them convert to the plain function pointer that tells the expected panel
    // type.
    struct Case {
        const char* name;
        sky::Vec2 at;
        float pulse;
        bool (*opened)(sky::Node*);
    };
    const Case cases[] = {
        {"hangar", kHangar, 0.3f, [](sky::Node* n) { return dynamic_cast<ChooseLayer*>(n) != nullptr; }},
        {"shop", kShop, 0.4f, [](sky::Node* n) { return dynamic_cast<ShopLayer*>(n) != nullptr; }},
        {"settings", kSettings, 0.4f, [](sky::Node* n) { return dynamic_cast<SettingLayer*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMenu();
        auto* buttons = panelAs<MainLayer>();
        ASSERT_NE(buttons, nullptr);
        sky::MenuItem* item = buttons->getMenu()->itemForTouch(c.at);
        ASSERT_NE(item, nullptr);
        tap(c.at);
        stepSeconds(0.08f);
        EXPECT_GT(item->getScale(), 1.0f);
        // Stops two frames short of the end and then steps three, which lands one frame past it.
        // For the hangar that is about 0.267 s with the buttons still there, then about 0.317 s
        // with the new panel.
        stepSeconds(c.pulse - 0.08f - 2.0f / 60.0f);
        EXPECT_EQ(panel(), buttons) << "switched before the pulse ended";
        stepSeconds(3.0f / 60.0f);
        // From here on the panel is looked up afresh, because the switch removes the button layer
        // that buttons and item point into.
        sky::Node* now = panel();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(c.opened(now));
        EXPECT_EQ(now->getLocalZOrder(), 20);
        EXPECT_EQ(now->getTag(), -1);
    }
}

// However presses and taps pile up while a button pulses, the layer switches once.
TEST_F(MenuTest, QuickPressesSwitchPanelsOnce) {
    // The last row is the odd one: the tap on empty space opens the shop immediately and takes the
    // button layer away in mid-pulse, so the settings panel that was waiting for the pulse must
    // never appear.
    struct Case {
        const char* name;
        int framesBetween;
        sky::Vec2 second;
        bool shopWins;
    };
    const Case cases[] = {
        {"same frame", 0, kSettings, false},
        {"a few frames apart", 6, kSettings, false},
        {"then empty space", 6, kEmpty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMenu();
        tap(kSettings);
        // With 0 frames between them both taps land before the pulse has advanced at all.
        step(c.framesBetween);
        tap(c.second);
        // One second is well past the 0.4 s pulse, so a second switch still pending would have
        // happened by now.
        stepSeconds(1.0f);
        EXPECT_EQ(findAll<SettingLayer>().size(), c.shopWins ? 0u : 1u);
        EXPECT_EQ(findAll<ShopLayer>().size(), c.shopWins ? 1u : 0u);
        EXPECT_TRUE(findAll<MainLayer>().empty());
        EXPECT_NE(panel(), nullptr) << "more than one panel: " << dumpTree();
    }
}

TEST_F(MenuTest, BackKeyOpensTheExitDialogOnEveryPanel) {
    struct Case {
        const char* name;
        sky::Vec2 tapAt;  // how the panel is reached from the buttons; none for the buttons
        bool tap;
    };
    const Case cases[] = {{"buttons", {}, false},
                          {"hangar", kHangar, true},
                          {"shop", kEmpty, true},
                          {"settings", kSettings, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int dialogs = 0;
        sky::HostBridge::registerStatic("showExit", [&dialogs] { ++dialogs; });
        startMenu();
        if (c.tap) {
            tap(c.tapAt);
            // Longer than the slowest button's 0.4 s pulse, so the wanted panel is in place before
            // the key is released.
            stepSeconds(0.6f);
        }
        keyRelease(static_cast<int>(sky::KeyCode::Back));
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(director()->isPaused());
        // The exit dialog leaves the director paused, which would stop the next row's taps and
        // pulses from running.
        director()->resume();
        // Also drops the registered callback, which refers to this row's local counter and must
        // not outlive it.
        sky::HostBridge::reset();
    }
}

}  // namespace

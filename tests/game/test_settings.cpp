/*
 * Drives the settings panel through the menu: the saved switches go in with startMenu(), taps land
 * at fixed points, and the outcome is read from the widgets, the audio engine's volumes and
 * request log, the live profile and the key store. openSettings() is the way in for every test but
 * the last, which opens the panel itself because it needs the button layer in mid-fade. The
 * profile, the audio engine and the store are singletons, so a change made by one tap is still
 * there for the next.
 */
#include "SettingLayer.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "test_menu_fixture.h"

namespace {

using Kind = sky::AudioRequest::Kind;

class SettingsTest : public MenuTest {
protected:
    // The menu with the saved switches, then the settings panel opened by its button.
    SettingLayer* openSettings(bool music, bool sound) {
        // Starts the menu anew on each call, so a test can loop over different switches. The half
        // second gives the panel time to open before it is looked up.
        startMenu(music, sound);
        tap(kSettings);
        stepSeconds(0.5f);
        auto* settings = panelAs<SettingLayer>();
        EXPECT_NE(settings, nullptr);
        return settings;
    }

    // What the next process would load.
    static bool savedSwitch(const char* key) {
        // Dropping the instance makes the next getInstance() build the store again, so a value
        // held only in the old object's memory would not count. A missing key reads as -1 and
        // therefore counts as off, like a stored 0.
        sky::KeyValueStore::destroyInstance();
        return sky::KeyValueStore::getInstance()->getIntegerForKey(key, -1) == 1;
    }

    // Fixed touch points, not positions read from the panel. ControlsSitWhereTheyAreTapped ties
    // them to the items, so a changed layout shows up there as well as in the tests that tap.
    static constexpr sky::Vec2 kMusicBox{400, 510};
    static constexpr sky::Vec2 kSoundBox{400, 450};
    static constexpr sky::Vec2 kReturn{445, 320};
};

TEST_F(SettingsTest, PanelShowsTheSavedSwitches) {
    // All four combinations are needed: a mark bound to the wrong switch shows only when the two
    // differ.
    for (bool music : {false, true}) {
        for (bool sound : {false, true}) {
            SCOPED_TRACE(testing::Message() << "music " << music << " sound " << sound);
            SettingLayer* s = openSettings(music, sound);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getMusicCheck()->isVisible(), music);
            EXPECT_EQ(s->getMusicOnIcon()->isVisible(), music);
            EXPECT_EQ(s->getSoundCheck()->isVisible(), sound);
            EXPECT_EQ(s->getSoundOnIcon()->isVisible(), sound);
        }
    }
    EXPECT_EQ(countLogLines("placeholder"), 0);
}

TEST_F(SettingsTest, ControlsSitWhereTheyAreTapped) {
    SettingLayer* s = openSettings(true, true);
    ASSERT_NE(s, nullptr);
    // The menu is reached through the music item, and all three items must belong to it for the
    // lookups below to succeed.
    auto* menu = dynamic_cast<sky::Menu*>(s->getMusicItem()->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->itemForTouch(kMusicBox), s->getMusicItem());
    EXPECT_EQ(menu->itemForTouch(kSoundBox), s->getSoundItem());
    EXPECT_EQ(menu->itemForTouch(kReturn), s->getReturnItem());
    // The marks lie over their boxes, drawn after the menu.
    for (sky::Sprite* check : {s->getMusicCheck(), s->getSoundCheck()})
        EXPECT_GT(s->getChildren().getIndex(check), s->getChildren().getIndex(menu));
    EXPECT_EQ(s->getMusicCheck()->getPosition().x, s->getMusicItem()->getPosition().x);
}

// The menu music started silent; one tap makes it audible without restarting it.
TEST_F(SettingsTest, TurningMusicOnMakesTheRunningMenuMusicAudibleAndSavesIt) {
    SettingLayer* s = openSettings(false, true);
    ASSERT_NE(s, nullptr);
    auto* audio = sky::AudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    tap(kMusicBox);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The log still holds the menu's own start of the music, so a tap that restarted it would make
    // this 2.
    EXPECT_EQ(requests(Kind::PlayMusic), 1);
    EXPECT_EQ(requests(Kind::StopMusic), 0);
    EXPECT_TRUE(s->getMusicCheck()->isVisible());
    EXPECT_TRUE(s->getMusicOnIcon()->isVisible());
    EXPECT_TRUE(VexData::GetInstance()->m_OpenMusic);
    EXPECT_TRUE(savedSwitch("m_OpenMusic"));
}

// Each tap flips its own switch, its own volume and its own saved key, and nothing else.
TEST_F(SettingsTest, EachTapFlipsAndSavesOneSwitch) {
    // Pointers to members let one loop body serve both switches. `otherVolume` is the volume that
    // has to stay at 1 while the tapped switch changes.
    struct Case {
        const char* name;
        sky::Vec2 box;
        const char* key;
        bool VexData::*field;
        float (sky::AudioEngine::*volume)() const;
        float (sky::AudioEngine::*otherVolume)() const;
    };
    const Case cases[] = {
        {"music", kMusicBox, "m_OpenMusic", &VexData::m_OpenMusic,
         &sky::AudioEngine::getBackgroundMusicVolume, &sky::AudioEngine::getEffectsVolume},
        {"sound", kSoundBox, "m_OpenSound", &VexData::m_OpenSound, &sky::AudioEngine::getEffectsVolume,
         &sky::AudioEngine::getBackgroundMusicVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openSettings(true, true), nullptr);
        auto* audio = sky::AudioEngine::getInstance();
        // Both switches start on, so the first tap turns this one off (volume 0) and the second
        // turns it on again (volume 1).
        for (bool expectOn : {false, true}) {
            tap(c.box);
            step();
            EXPECT_EQ(VexData::GetInstance()->*c.field, expectOn);
            EXPECT_EQ((audio->*c.volume)(), expectOn ? 1.0f : 0.0f);
            EXPECT_EQ((audio->*c.otherVolume)(), 1.0f);
            EXPECT_EQ(savedSwitch(c.key), expectOn);
        }
        EXPECT_NE(panelAs<SettingLayer>(), nullptr);  // the boxes do not close the panel
    }
}

TEST_F(SettingsTest, SoundOffSilencesEffectsOnly) {
    ASSERT_NE(openSettings(true, true), nullptr);
    tap(kSoundBox);
    auto* audio = sky::AudioEngine::getInstance();
    // Clears what the menu and the panel logged, so that entry 0 is the hit effect. A muted effect
    // is still logged; only its `audible` flag is false.
    audio->clearRequests();
    audio->playEffect("hit.mp3");
    ASSERT_EQ(audio->requests().size(), 1u);
    EXPECT_FALSE(audio->requests()[0].audible);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SettingsTest, ReturnBringsBackAFreshButtonLayer) {
    startMenu(true, true);
    MainLayer* first = panelAs<MainLayer>();
    ASSERT_NE(first, nullptr);
    stepSeconds(0.25f);  // the start word is mid-fade when the button is pressed
    tap(kSettings);
    stepSeconds(0.5f);
    ASSERT_NE(panelAs<SettingLayer>(), nullptr);
    tap(kReturn);
    auto* buttons = panelAs<MainLayer>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getLocalZOrder(), 20);
    EXPECT_EQ(buttons->getStartWord()->getOpacity(), 255);
    EXPECT_GT(buttons->getStartWord()->getNumberOfRunningActions(), 0u);
    // Counted from the new layer's start: half a second takes the word from 255 down to about 80.
    stepSeconds(0.5f);
    EXPECT_NEAR(buttons->getStartWord()->getOpacity(), 80, 3);  // the fade starts over
    // And its buttons work again.
    tap(kSettings);
    stepSeconds(0.5f);
    EXPECT_NE(panelAs<SettingLayer>(), nullptr);
}

}  // namespace

/*
 * Shows two switches whose whole state lives in the VexData flags. A press flips its flag, sets
 * the matching volume in the audio engine, has showSwitches redraw the sprites from the flags and
 * saves the profile. Return hands over to MainLayer through SwitchPanel.
 */
#include "SettingLayer.h"

#include "MainLayer.h"
#include "MainMenuScene.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

// The panel owns the sprite; the returned pointer only lets the caller show or hide it later. All
// pictures share z-order 1, so the order of the calls decides which one lies on top.
sky::Sprite* picture(sky::Node* panel, const char* frame, float x, float y) {
    auto* sprite = sky::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(x, y);
    panel->addChild(sprite, 1);
    return sprite;
}

// One sprite as both pictures: the empty box looks the same while pressed.
sky::MenuItemSprite* checkBox(float x, float y, sky::MenuCallback action) {
    auto* box = sky::Sprite::createWithSpriteFrameName("choose_01.png");
    auto* item = sky::MenuItemSprite::create(box, box, ScreenSounds::clicking(std::move(action)));
    item->setPosition(x, y);
    return item;
}

}  // namespace

bool SettingLayer::init() {
    if (!sky::Layer::init()) return false;
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    const float cx = visible.width / 2;
    const float cy = visible.height / 2;

    picture(this, "sback.png", cx, cy);
    picture(this, "music_01.png", cx - 45, cy + 35);
    // Added after music_01.png at the same point, so it covers that icon while visible and
    // uncovers it when hidden.
    m_pMusicOn = picture(this, "music_02.png", cx - 45, cy + 35);
    picture(this, "sound_01.png", cx - 45, cy - 25);
    m_pSoundOn = picture(this, "sound_02.png", cx - 45, cy - 25);

    m_pMusicItem = checkBox(cx + 80, cy + 30, [this](sky::Ref* sender) { musicCallback(sender); });
    m_pSoundItem = checkBox(cx + 80, cy - 30, [this](sky::Ref* sender) { soundCallback(sender); });
    m_pReturnItem = sky::MenuItemSprite::create(
        sky::Sprite::createWithSpriteFrameName("return_01.png"),
        sky::Sprite::createWithSpriteFrameName("return_02.png"),
        ScreenSounds::clicking([this](sky::Ref* sender) { returnCallback(sender); }));
    m_pReturnItem->setPosition(cx + 125, cy - 160);
    auto* menu = sky::Menu::create({m_pMusicItem, m_pSoundItem, m_pReturnItem});
    menu->setPosition(sky::Director::getInstance()->getVisibleOrigin());
    addChild(menu, 1);

    // After the menu, so each mark lies on top of its empty box.
    m_pMusicCheck = picture(this, "choose_02.png", cx + 80, cy + 30);
    m_pSoundCheck = picture(this, "choose_02.png", cx + 80, cy - 30);
    // Needs all four switch sprites in place, as showSwitches uses their pointers without a check.
    showSwitches();
    return true;
}

// Redraws both rows from the flags, whichever one changed, so the first display and each later
// press share the same path.
void SettingLayer::showSwitches() {
    const VexData* data = VexData::GetInstance();
    m_pMusicOn->setVisible(data->m_OpenMusic);
    m_pMusicCheck->setVisible(data->m_OpenMusic);
    m_pSoundOn->setVisible(data->m_OpenSound);
    m_pSoundCheck->setVisible(data->m_OpenSound);
}

void SettingLayer::musicCallback(sky::Ref*) {
    VexData* data = VexData::GetInstance();
    data->m_OpenMusic = !data->m_OpenMusic;
    // Off means volume 0; the track is not stopped here, so switching on needs no new start.
    sky::AudioEngine::getInstance()->setBackgroundMusicVolume(data->m_OpenMusic ? 1.0f : 0.0f);
    showSwitches();
    data->SaveData();
}

void SettingLayer::soundCallback(sky::Ref*) {
    VexData* data = VexData::GetInstance();
    data->m_OpenSound = !data->m_OpenSound;
    // The click sound is started before this callback runs, so it begins at the volume of the old
    // setting.
    sky::AudioEngine::getInstance()->setEffectsVolume(data->m_OpenSound ? 1.0f : 0.0f);
    showSwitches();
    data->SaveData();
}

void SettingLayer::returnCallback(sky::Ref*) { SwitchPanel<MainLayer>(this); }

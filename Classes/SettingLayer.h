#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Layer.h"

namespace sky {
class MenuItemSprite;
class Sprite;
}  // namespace sky

/// The settings panel: music and sound switches, each applied to its volume at once and saved
/// with the profile, and a return button back to the menu's buttons.
class SettingLayer : public sky::Layer {
public:
    static SettingLayer* create() { return sky::createObject<SettingLayer>(); }

    bool init() override;

    void musicCallback(sky::Ref* sender);
    void soundCallback(sky::Ref* sender);
    void returnCallback(sky::Ref* sender);

    sky::MenuItemSprite* getReturnItem() const { return m_pReturnItem; }
    sky::MenuItemSprite* getMusicItem() const { return m_pMusicItem; }
    sky::MenuItemSprite* getSoundItem() const { return m_pSoundItem; }
    sky::Sprite* getMusicCheck() const { return m_pMusicCheck; }
    sky::Sprite* getMusicOnIcon() const { return m_pMusicOn; }
    sky::Sprite* getSoundCheck() const { return m_pSoundCheck; }
    sky::Sprite* getSoundOnIcon() const { return m_pSoundOn; }

private:
    void showSwitches();

    // All owned by the scene graph.
    sky::MenuItemSprite* m_pReturnItem = nullptr;
    sky::MenuItemSprite* m_pMusicItem = nullptr;
    sky::MenuItemSprite* m_pSoundItem = nullptr;
    sky::Sprite* m_pMusicCheck = nullptr;
    sky::Sprite* m_pMusicOn = nullptr;
    sky::Sprite* m_pSoundCheck = nullptr;
    sky::Sprite* m_pSoundOn = nullptr;
};

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BattleState.h"
#include "MainLayer.h"
#include "MainMenuScene.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "support/EngineFixture.h"

// The built Resources tree, a fresh profile per test and recorded sound; the menu's atlases are
// loaded as the loading scene would have.
class MenuTest : public sky::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        VexData::DestroyInstance();
        recordAudio();
        loadBattleResources();
        // The first-time guide would take every touch; its own tests bring it back.
        VexData::GetInstance()->m_FirstGodHelp = true;
    }
    void TearDown() override {
        VexData::DestroyInstance();
        sky::HostBridge::reset();
        EngineFixture::TearDown();
    }

    // Profile switches as a previous run saved them, then the menu scene entered.
    MainMenuScene* startMenu(bool music = true, bool sound = true) {
        VexData* data = VexData::GetInstance();
        data->m_OpenMusic = music;
        data->m_OpenSound = sound;
        data->SaveData();
        runScene(MainMenuScene::createScene());
        return menuLayer();
    }

    MainMenuScene* menuLayer() const { return dynamic_cast<MainMenuScene*>(findByTag(100)); }

    // The menu scene's one panel (every child but the background), null unless exactly one.
    sky::Node* panel() const {
        sky::Node* found = nullptr;
        for (sky::Node* child : menuLayer()->getChildren()) {
            if (child->getTag() == 88) continue;
            if (found) return nullptr;
            found = child;
        }
        return found;
    }
    template <class T>
    T* panelAs() const {
        return dynamic_cast<T*>(panel());
    }

    int requests(sky::AudioRequest::Kind kind, const std::string& file = {}) const {
        int n = 0;
        for (const auto& r : sky::AudioEngine::getInstance()->requests())
            n += r.kind == kind && (file.empty() || r.file == file);
        return n;
    }

    // Screen points of the buttons and of nothing at all.
    static constexpr sky::Vec2 kHangar{120, 100};
    static constexpr sky::Vec2 kShop{320, 100};
    static constexpr sky::Vec2 kSettings{520, 100};
    static constexpr sky::Vec2 kEmpty{320, 620};
};

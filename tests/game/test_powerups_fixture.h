#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Armature.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "test_battle_fixture.h"

// The battle field with the power-up tuning, a meteorite table of its own and the word and
// warning-band frames registered under their names, so a test can tell which one was shown.
class PowerUpTest : public BattleTest {
protected:
    static constexpr float kWarn = 1.0f;       // configuration value 0
    static constexpr float kFall = 600.0f;     // configuration value 2
    static constexpr int kNukeBase = 5;        // configuration value 5
    static constexpr float kNukeShare = 0.5f;  // configuration value 6

    void SetUp() override {
        BattleTest::SetUp();
        // Ten patterns: pattern i drops one meteorite in lane i % 5 and waits i seconds.
        std::string patterns = "[";
        for (int i = 0; i < 10; ++i)
            patterns += (i ? "," : "") + std::string("{\"one\":") + std::to_string(i % 5 + 1) +
                        ",\"time\":" + std::to_string(i) + "}";
        reload(patterns + "]");
        for (const char* name :
             {"Word_boom.png", "Word_fast.png", "Word_xi.png", "Word_strong.png", "game_yunshi01.png"})
            addFrame(name, 40, 20);
    }

    // Reads the tables afresh with `meteorites` as "meteorite.json"; the battle carries over.
    void reload(const std::string& meteorites, std::map<unsigned, double> config = {}) {
        config.emplace(0, kWarn);
        config.emplace(2, kFall);
        config.emplace(5, kNukeBase);
        config.emplace(6, kNukeShare);
        writeTables(std::move(config));
        std::ofstream(res_ / "data/meteorite.json", std::ios::binary) << meteorites;
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_Player = player_;
        data_->m_GameState = GameState_Fight;
    }

    void addFrame(const std::string& name, int w, int h) {
        const std::string file = "frame_" + name;
        sky::Image img(w, h);
        ASSERT_TRUE(img.savePng((res_ / file).string()));
        sky::Texture2D* texture = sky::Director::getInstance()->getTextureCache()->addImage(file);
        ASSERT_NE(texture, nullptr);
        sky::SpriteFrameCache::getInstance()->addSpriteFrame(
            sky::SpriteFrame::createWithTexture(texture, sky::Rect{0.0f, 0.0f, float(w), float(h)}, name),
            name);
    }

    // The pictures of the frame `name` on the battle layer.
    std::vector<sky::Sprite*> shown(const std::string& name) const {
        std::vector<sky::Sprite*> found;
        sky::SpriteFrame* frame = sky::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        for (sky::Node* child : layer_->getChildren()) {
            auto* sprite = dynamic_cast<sky::Sprite*>(child);
            if (sprite && frame && sprite->getSpriteFrame() == frame) found.push_back(sprite);
        }
        return found;
    }

    YunShiController& meteorites() const { return *ControllerManager::getInstance()->m_pYunShiController; }
    static ControllerManager& manager() { return *ControllerManager::getInstance(); }
};

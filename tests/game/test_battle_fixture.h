#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/EngineFixture.h"

#include "AirCraft.h"
#include "BigDude.h"
#include "Bullet.h"
#include "Fodder.h"
#include "GameController.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "ItemGold.h"
#include "Player.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"

// A play field run by a real GameLayer over small tables of its own, in a scene with the red
// flash layer (tag 456). Its player is parked at (0, -250), unprotected and not firing, and the
// wave director is stopped, so frames run only the frame pass unless a test starts more.
// Enemies stand still (configuration value 45 is 0).
class BattleTest : public sky::test::EngineFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        res_ = std::filesystem::path(tempDir()) / "res";
        for (const char* dir : {"data", "role", "bullet"}) std::filesystem::create_directories(res_ / dir);
        writeImages();
        writeTables({});
        sky::FileUtils::getInstance()->setResourceRoot(res_.string());
        sky::AudioEngine::getInstance()->useRecordingBackend();
        drainControllers();
        GameLayer::isDie = false;
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();

        sky::Scene* scene = sky::Scene::create();
        sky::LayerColor* flash = sky::LayerColor::create(sky::Color4B{255, 0, 0, 60});
        flash->setOpacity(0);
        scene->addChild(flash, 7, 456);
        field_ = sky::Layer::create();
        field_->setPosition(320.0f, 480.0f);
        scene->addChild(field_, 2);
        runScene(scene);

        layer_ = GameLayer::create(nullptr);
        ASSERT_NE(layer_, nullptr);
        field_->addChild(layer_);
        layer_->unschedule(&GameLayer::gameMaster);
        player_ = layer_->getBattlePlayer();
        player_->stopAllActions();
        player_->unschedule(&Player::shoot);
        player_->setPosition(sky::Vec2{0.0f, -250.0f});
        player_->setProtectTime(0.0f);
    }

    void TearDown() override {
        drainControllers();
        GameLayer::isDie = false;
        VexData::DestroyInstance();
        EngineFixture::TearDown();
    }

    // Every list emptied and every pooled craft freed, so no test meets another's craft.
    static void drainControllers() {
        BulletController::reset();
        EnemyController::reset();
        EnemyController::recycleShowCase();
        ControllerManager::getInstance()->reset();
        for (sky::RefVector<AirCraft>* pool : {&EnemyController::_fodderPool, &EnemyController::_fodderLPool,
                                               &EnemyController::_bigDudePool, &EnemyController::_bossPool}) {
            for (AirCraft* craft : *pool) craft->cleanup();
            pool->clear();
        }
        EnemyController::_everyCraft.clear();
    }

    // Rows 0 small craft, 1 heavy craft, 2 boss, 3 the player (one hit point).
    void writeTables(std::map<unsigned, double> config) {
        config.emplace(45, 0.0);
        config.emplace(4, 60.0);
        config.emplace(41, 1.0);
        config.emplace(42, 10.0);
        config.emplace(43, 40.0);
        std::string s = "[";
        for (unsigned i = 0; i < 50; ++i) {
            if (i) s += ",";
            auto it = config.find(i);
            s += it == config.end() ? std::string("{}") : "{\"value\":" + std::to_string(it->second) + "}";
        }
        write("data/config.json", s + "]");
        write("data/Plane.json", R"([
            {"ID":1,"HP":10,"Attack":5,"Power":0.5,"TradeGold":2,"TradeGlass":4,"DropPower":0.5},
            {"ID":2,"HP":40,"Attack":10,"Power":0.5,"TradeGold":3,"TradeGlass":5,"DropPower":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5,"TradeGold":7,"TradeGlass":9,"DropPower":0.5},
            {"ID":4,"HP":1,"Attack":100,"Power":0.1}])");
        write("data/meteorite.json", "[]");
    }

    // New configuration values for a running battle: the tables are read afresh, the battle's
    // player and state carried over.
    void reconfigure(std::map<unsigned, double> config) {
        writeTables(std::move(config));
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_Player = player_;
        data_->m_GameState = GameState_Fight;
    }

    void frames(int n) { step(n, kFrame); }
    void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <class T = AirCraft>
    T* enemyAt(int kind, sky::Vec2 at) {
        AirCraft* craft = EnemyController::spawnEnemy(kind);
        EXPECT_NE(craft, nullptr);
        if (craft) craft->setPosition(at);
        return static_cast<T*>(craft);
    }

    Bullet* bulletAt(int kind, sky::Vec2 at, sky::Vec2 velocity = {}) {
        Bullet* bullet = BulletController::spawnBullet(kind, at, velocity);
        EXPECT_NE(bullet, nullptr);
        return bullet;
    }

    ItemGold* pickupAt(EDropItemType type, int value, sky::Vec2 at, float delay = 0.0f) {
        ItemGold* item = ItemGold::create();
        EXPECT_NE(item, nullptr);
        item->SetInfo(type, value);
        item->stopAllActions();
        item->setPosition(at);
        item->setCollectDelay(delay);
        ControllerManager::getInstance()->m_ItemController.AddItem(item);
        return item;
    }

    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& r : sky::AudioEngine::getInstance()->requests())
            if (r.kind == sky::AudioRequest::Kind::PlayEffect && r.file == file) ++n;
        return n;
    }

    std::filesystem::path res_;
    VexData* data_ = nullptr;
    sky::Layer* field_ = nullptr;
    GameLayer* layer_ = nullptr;
    Player* player_ = nullptr;

private:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(res_ / name, std::ios::binary) << text;
    }

    void image(const std::string& name, int w, int h) {
        sky::Image img(w, h);
        ASSERT_TRUE(img.savePng((res_ / name).string())) << name;
    }

    // Pictures of known widths: the radii follow them.
    void writeImages() {
        for (int i = 0; i < 3; ++i) image("role/" + std::to_string(10011 + i) + ".png", 60, 40);
        for (int i = 10021; i <= 10024; ++i) image("role/" + std::to_string(i) + ".png", 48, 48);
        for (int i = 10025; i <= 10031; ++i) image("role/" + std::to_string(i) + ".png", 90, 60);
        for (int i = 10033; i <= 10036; ++i) image("role/" + std::to_string(i) + ".png", 120, 100);
        for (int i = 1; i <= 5; ++i) image("bullet/3002" + std::to_string(i) + ".png", 12, 24);
        image("bullet/30011_01.png", 10, 30);
    }
};

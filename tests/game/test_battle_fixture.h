#pragma once

#include <map>
#include <string>

#include "AirCraft.h"
#include "BigDude.h"
#include "Bullet.h"
#include "Fodder.h"
#include "GameController.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "HelloWorld.h"
#include "ItemGold.h"
#include "Player.h"
#include "VexData.h"
#include "test_field_fixture.h"

// The field run by a real GameLayer. Its player is parked at (0, -250), unprotected and not
// firing, and the wave director is stopped, so frames run only the frame pass unless a test
// starts more. Enemies stand still (configuration value 45 is 0).
class BattleTest : public FieldTest {
protected:
    // A new battle scene running from the next frame on; its HelloWorld layer.
    HelloWorld* runBattleScene() {
        sky::Scene* scene = HelloWorld::createScene();
        EXPECT_NE(scene, nullptr);
        sky::Director::getInstance()->replaceScene(scene);
        frames(1);
        auto* root = dynamic_cast<HelloWorld*>(scene->getChildByTag(100));
        EXPECT_NE(root, nullptr);
        return root;
    }

    // Kills the battle's player with an unprotected hit.
    void shootDown() {
        Player* player = data_->m_Player;
        ASSERT_NE(player, nullptr);
        // Inside the bullets' rectangle, whatever is left of the fly-in.
        player->stopAllActions();
        player->setPosition(sky::Vec2{0.0f, -250.0f});
        player->setProtectTime(0.0f);
        BulletController::spawnBullet(2, player->getPosition(), {});
        frames(1);
        ASSERT_FALSE(player->alive());
    }

    void SetUp() override {
        FieldTest::SetUp();
        writeTables({});
        drainControllers();
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        runFieldScene();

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
        VexData::DestroyInstance();
        EngineFixture::TearDown();
    }

    // Rows 0 small craft, 1 heavy craft, 2 boss, 3 the player (one hit point).
    void writeTables(std::map<unsigned, double> config) {
        config.emplace(45, 0.0);
        config.emplace(4, 60.0);
        config.emplace(41, 1.0);
        config.emplace(42, 10.0);
        config.emplace(43, 40.0);
        FieldTest::writeTables(R"([
            {"ID":1,"HP":10,"Attack":5,"Power":0.5,"TradeGold":2,"TradeGlass":4,"DropPower":0.5},
            {"ID":2,"HP":40,"Attack":10,"Power":0.5,"TradeGold":3,"TradeGlass":5,"DropPower":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5,"TradeGold":7,"TradeGlass":9,"DropPower":0.5},
            {"ID":4,"HP":1,"Attack":100,"Power":0.1}])",
                               config);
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

    VexData* data_ = nullptr;
    GameLayer* layer_ = nullptr;
    Player* player_ = nullptr;
};

#include <functional>

#include "Battle.h"
#include "ItemGold.h"
#include "MainLayer.h"
#include "PauseLayer.h"
#include "ShopLayer.h"
#include "engine/render/TransitionZoomFlip.h"
#include "test_settlement_fixture.h"

// Every way out of a battle leaves nothing that points into it: spawning afterwards logs its
// error line and returns null (under the sanitizer build a stale layer would be a use after free).
class BattleEndTest : public BattlePanelTest {
protected:
    // A running battle with something in every list: a live enemy, a craft flying its entrance,
    // a bullet and a pickup.
    void fillBattle() {
        startBattle();
        run(2.5f);
        enemyAt(Kind_Fodder, {0.0f, 300.0f});
        entering_ = EnemyController::showCaseEnemy(Kind_BigDude);
        ASSERT_NE(entering_, nullptr);
        bulletAt(Kind_EnemyShot, {100.0f, 300.0f});
        pickupAt(DropGold, 1, {-100.0f, 300.0f});
    }

    GameLayer* field() const { return root_ ? dynamic_cast<GameLayer*>(root_->getChildByTag(123)) : nullptr; }

    // Nothing of the ended battle can be reached, and the numbers it left are still there.
    void expectNoBattle(int score) {
        EXPECT_FALSE(Battle::current().isLive());
        EXPECT_EQ(GameLayer::m_FightLayer, nullptr);
        EXPECT_EQ(BulletController::_bulletLayer, nullptr);
        EXPECT_EQ(EnemyController::_enemyLayer, nullptr);
        EXPECT_EQ(ControllerManager::getInstance()->m_pLayer, nullptr);
        EXPECT_TRUE(EnemyController::enemies.empty());
        EXPECT_TRUE(BulletController::bullets.empty());
        EXPECT_TRUE(ControllerManager::getInstance()->m_ItemController.m_Items.empty());
        EXPECT_TRUE(EnemyController::showCaseEnemies.contains(entering_)) << "entering craft stay listed";
        EXPECT_EQ(data_->m_CurScore, score) << "the battle's numbers stay readable";

        const int enemyLines = countLogLines("function:spawnEnemy line:233");
        const int bulletLines = countLogLines("function:spawnBullet line:");
        EXPECT_EQ(EnemyController::spawnEnemy(Kind_Fodder), nullptr);
        EXPECT_EQ(EnemyController::showCaseEnemy(Kind_BigDude), nullptr);
        EXPECT_EQ(BulletController::spawnBullet(Kind_EnemyShot, {}, {}), nullptr);
        EXPECT_EQ(countLogLines("function:spawnEnemy line:233"), enemyLines + 1);
        EXPECT_EQ(countLogLines("function:spawnBullet line:"), bulletLines + 1);
        sky::RefPtr<ItemGold> item(ItemGold::create());
        EXPECT_FALSE(ControllerManager::getInstance()->m_ItemController.AddItem(item.get()));
        EXPECT_EQ(ControllerManager::getInstance()->AddArmtureOnAir(entering_, "30032"), nullptr);
        // No HUD of the old battle hears these.
        sky::NotificationCenter::getInstance()->postNotification("UpdateScore");
        sky::NotificationCenter::getInstance()->postNotification("UpdateMoney");
    }

    AirCraft* entering_ = nullptr;
};

TEST_F(BattleEndTest, EveryExitEndsTheBattleForGood) {
    struct Case {
        const char* name;
        bool viaSettlement;  // the player dies first
        std::function<void()> leave;
        float seconds;  // until the old scene has gone
    };
    const Case cases[] = {
        {"settlement home", true, [this] { settlement()->backtomenu(); }, 0.1f},
        {"settlement shop, then the menu", true,
         [this] {
             settlement()->shop();
             const std::vector<ShopLayer*> shops = childrenOf<ShopLayer>(root_);
             ASSERT_EQ(shops.size(), 1u);
             shops[0]->mainmenu_callback();
         },
         0.1f},
        {"pause quit", false,
         [this] {
             PauseLayer* panel = PauseLayer::create();
             ASSERT_NE(panel, nullptr);
             root_->addChild(panel, 20);
             panel->backCallback(nullptr);
         },
         0.1f},
        {"a direct scene replacement", false,
         [] { sky::Director::getInstance()->replaceScene(sky::Scene::create()); }, 0.1f},
        {"a replacement through a transition", false,
         [] {
             sky::Director::getInstance()->replaceScene(
                 sky::TransitionZoomFlip::create(0.5f, sky::Scene::create()));
         },
         0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_->m_rebornCount = 0;
        fillBattle();
        data_->m_CurScore = 20;
        if (c.viaSettlement) {
            shootDown();
            run(0.15f);
            ASSERT_NE(settlement(), nullptr);
            // The settlement is up: the battle has already ended.
            EXPECT_FALSE(Battle::current().isLive());
        }
        const int score = data_->m_CurScore;
        c.leave();
        run(c.seconds);
        expectNoBattle(score);
        frames(2);
        root_ = nullptr;
        drainControllers();
    }
}

TEST_F(BattleEndTest, PlayingAgainEndsTheOldBattleAndSpawnsOnTheNewOne) {
    settle(10, 20, 30);
    GameOverLayer* panel = settlement();
    ASSERT_NE(panel, nullptr);
    panel->playagain();
    const std::vector<ShopLayer*> shops = childrenOf<ShopLayer>(root_);
    ASSERT_EQ(shops.size(), 1u);
    shops[0]->restartgame_callback();
    EXPECT_EQ(data_->m_CurScore, 0) << "a new battle starts its numbers afresh";
    frames(2);
    auto* next =
        dynamic_cast<HelloWorld*>(sky::Director::getInstance()->getRunningScene()->getChildByTag(100));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, root_);
    root_ = next;
    ASSERT_TRUE(Battle::current().isLive());
    EXPECT_EQ(GameLayer::m_FightLayer, next->getFightLayer());
    AirCraft* craft = EnemyController::spawnEnemy(Kind_Fodder);
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->getParent(), field());
    Bullet* bullet = BulletController::spawnBullet(Kind_EnemyShot, {}, {});
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getParent(), field());
}

TEST_F(BattleEndTest, AFieldThatNeverEnteredAScene) {
    // A battle layer made and dropped without being shown still ends its battle.
    {
        sky::RefPtr<GameLayer> orphan(GameLayer::create(nullptr));
        ASSERT_NE(orphan, nullptr);
        ASSERT_EQ(Battle::current().layer(), orphan.get());
    }
    sky::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(Battle::current().isLive());
    EXPECT_EQ(EnemyController::spawnEnemy(Kind_Fodder), nullptr);
}

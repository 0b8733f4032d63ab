/*
 * Plays whole battles in the scene that HelloWorld builds, from the fly-in through death to the
 * settlement or a revival. startBattle() replaces the running scene, so from then on the battle is
 * reached through fieldOf(root) and data_->m_Player; the fixture's layer_ and player_ belong to
 * the replaced field. A death leads to the end or to a revive panel, depending on
 * data_->m_rebornCount, so tests that shoot the player down set it first.
 */
#include "test_battle_fixture.h"

#include "FightLayer.h"
#include "GameOverLayer.h"
#include "HelloWorld.h"
#include "MainLayer.h"
#include "RebornLayer.h"
#include "ShopLayer.h"
#include "engine/platform/HostBridge.h"

// Whole battle scenes: entering, dying, ending, and starting another.
class BattleSceneTest : public BattleTest {
protected:
    HelloWorld* startBattle() {
        // A returning player: the first battle's gift panel would pause the battle.
        data_->m_FirstGodHelp = true;
        return runBattleScene();
    }

    static GameLayer* fieldOf(HelloWorld* root) { return dynamic_cast<GameLayer*>(root->getChildByTag(123)); }
};

TEST_F(BattleSceneTest, TheSceneStacksItsLayers) {
    HelloWorld* root = startBattle();
    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    EXPECT_EQ(root->getLocalZOrder(), 2);
    sky::Node* flash = scene->getChildByTag(456);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getLocalZOrder(), 7);
    EXPECT_EQ(flash->getOpacity(), 0);
    sky::Node* hud = root->getChildByTag(998);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getLocalZOrder(), 20);
    EXPECT_EQ(hud, root->getFightLayer());
    GameLayer* field = fieldOf(root);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPosition(), (sky::Vec2{320.0f, 480.0f}));
    EXPECT_EQ(GameLayer::m_FightLayer, hud);
    EXPECT_EQ(field->getBattlePlayer(), data_->m_Player);
    EXPECT_EQ(data_->m_GameState, GameState_Fight) << "the player's init starts the fight";
}

TEST_F(BattleSceneTest, ThePlayerFliesInAndTheDirectorStartsAfterTwoSeconds) {
    HelloWorld* root = startBattle();
    Player* player = fieldOf(root)->getBattlePlayer();
    // Used as a stopwatch: it counts down only once the wave director runs. It still reads 100
    // after 114 frames and has dropped after 12 more, which puts the start between 1.9 s and just
    // over 2.1 s.
    data_->m_LittlePlaneTime = 100.0f;
    run(1.9f);
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, 100.0f);
    EXPECT_GT(player->getProtectTime(), 0.0f);
    run(0.2f);
    EXPECT_LT(data_->m_LittlePlaneTime, 100.0f);
    run(0.3f);
    EXPECT_NEAR(player->getPositionY(), -250.0f, 1e-3f);
    EXPECT_TRUE(player->alive()) << "protected through the fly-in";
}

TEST_F(BattleSceneTest, ADeathWithoutReviveItemsEndsTheBattleOnce) {
    data_->m_rebornCount = 0;
    HelloWorld* root = startBattle();
    run(0.5f);
    // Far from the player, this craft takes no part in the death; it shows that the end recycles
    // what is still flying.
    AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 300.0f});
    shootDown();
    EXPECT_NE(root->getChildByTag(998), nullptr) << "not before 0.1 s";
    run(0.15f);
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_EQ(root->getChildByTag(998), nullptr);
    EXPECT_EQ(data_->m_Player, nullptr);
    EXPECT_TRUE(childrenOf<Player>(fieldOf(root)).empty());
    const std::vector<GameOverLayer*> panels = childrenOf<GameOverLayer>(root);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getLocalZOrder(), 20);
    EXPECT_TRUE(EnemyController::_fodderPool.contains(enemy));
    // The controllers' static layer pointers must be cleared, or they would still point at the
    // finished battle's layers.
    EXPECT_EQ(EnemyController::_enemyLayer, nullptr);
    EXPECT_EQ(BulletController::_bulletLayer, nullptr);
    // A second end changes nothing.
    root->dietest(0.0f);
    root->dietest(static_cast<sky::Ref*>(nullptr));
    // Gives a second settlement time to appear before counting.
    run(0.3f);
    EXPECT_EQ(childrenOf<GameOverLayer>(root).size(), 1u);
}

TEST_F(BattleSceneTest, AnEndAfterThePlayerLeftSkipsRemovingIt) {
    data_->m_rebornCount = 0;
    HelloWorld* root = startBattle();
    run(0.5f);
    shootDown();
    // Takes the player away in the gap between death and end. Leaving its parent clears
    // data_->m_Player, so the end has to manage with a null player.
    data_->m_Player->removeFromParentAndCleanup(true);
    ASSERT_EQ(data_->m_Player, nullptr);
    run(0.15f);
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_EQ(childrenOf<GameOverLayer>(root).size(), 1u);
}

TEST_F(BattleSceneTest, ADeathWithReviveItemsOnlyShowsThePanel) {
    data_->m_rebornCount = 2;
    HelloWorld* root = startBattle();
    run(0.5f);
    AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 300.0f});
    shootDown();
    run(0.5f);
    const std::vector<RebornLayer*> panels = childrenOf<RebornLayer>(root);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getLocalZOrder(), 999);
    // A revival in stock holds the end back: the HUD and the enemies stay, and the state remains
    // Dying while the panel waits for an answer.
    EXPECT_NE(root->getChildByTag(998), nullptr);
    EXPECT_TRUE(EnemyController::enemies.contains(enemy));
    EXPECT_EQ(data_->m_GameState, GameState_Dying);
    // Reviving brings the same plane back, protected.
    panels[0]->reLive_callback();
    EXPECT_EQ(data_->m_rebornCount, 1);
    ASSERT_NE(data_->m_Player, nullptr);
    EXPECT_TRUE(data_->m_Player->alive());
    EXPECT_FALSE(GameLayer::isDie);
    // No frame has run since the revival, so the full three seconds are still there.
    EXPECT_FLOAT_EQ(data_->m_Player->getProtectTime(), 3.0f);
    EXPECT_TRUE(childrenOf<RebornLayer>(root).empty());
}

TEST_F(BattleSceneTest, AnUnansweredRevivePanelEndsTheBattle) {
    data_->m_rebornCount = 1;
    HelloWorld* root = startBattle();
    run(0.5f);
    shootDown();
    run(3.2f);
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_TRUE(childrenOf<RebornLayer>(root).empty());
    EXPECT_EQ(childrenOf<GameOverLayer>(root).size(), 1u);
    // Only an accepted revival is paid for; letting the panel run out costs nothing.
    EXPECT_EQ(data_->m_rebornCount, 1);
    EXPECT_EQ(data_->m_Player, nullptr);
}

TEST_F(BattleSceneTest, ANewBattleRecyclesCraftLeftFromTheOldOne) {
    data_->m_rebornCount = 0;
    HelloWorld* first = startBattle();
    GameLayer* oldField = fieldOf(first);
    // A heavy craft in the middle of its entrance when the battle ends.
    data_->m_LittlePlaneTime = data_->m_BossTime = 1000.0f;
    // Due as soon as the director starts at two seconds, while the 1000 s timers keep the other
    // craft away. At 2.05 s the heavy craft is therefore still in the entrance list, not in the
    // live one.
    data_->m_BigPlaneTime = 0.01f;
    run(2.05f);
    ASSERT_EQ(EnemyController::showCaseEnemies.size(), 1u);
    AirCraft* heavy = EnemyController::showCaseEnemies.at(0);
    EXPECT_EQ(heavy->getParent(), oldField);
    shootDown();
    run(0.15f);
    ASSERT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_TRUE(EnemyController::showCaseEnemies.contains(heavy)) << "entrances outlive the end";

    HelloWorld* second = startBattle();
    EXPECT_FALSE(EnemyController::showCaseEnemies.contains(heavy));
    EXPECT_FALSE(EnemyController::enemies.contains(heavy));
    EXPECT_TRUE(EnemyController::_bigDudePool.contains(heavy));
    // Its old entrance no longer runs: nothing lands in the new battle's lists.
    run(3.0f);
    // Three seconds outlast an entrance, which ARecycledHeavyCraftDoesNotFireDuringItsNextEntrance
    // sees finished within 2.8 s.
    EXPECT_FALSE(EnemyController::enemies.contains(heavy));
    EXPECT_NE(heavy->getParent(), fieldOf(second));
}

TEST_F(BattleSceneTest, NoObserverOfAnEarlierBattleSurvives) {
    HelloWorld* first = startBattle();
    run(0.1f);
    (void)first;
    // Replacing the scene lets go of the first battle, and its layers must remove their observers
    // on the way out.
    HelloWorld* second = startBattle();
    run(0.1f);
    data_->m_CurScore = 40;
    // Only the new HUD and layers hear it; the old ones are gone (a stale observer would crash
    // under the sanitizer).
    sky::NotificationCenter::getInstance()->postNotification("UpdateScore");
    sky::NotificationCenter::getInstance()->postNotification("BossDie");
    EXPECT_FALSE(fieldOf(second)->isBossComing());
}

TEST_F(BattleSceneTest, ARecycledHeavyCraftDoesNotFireDuringItsNextEntrance) {
    startBattle();
    data_->m_LittlePlaneTime = data_->m_BossTime = data_->m_BigPlaneTime = 1000.0f;
    run(2.3f);
    data_->m_Player->setProtectTime(1000.0f);
    // Hold the player's fire: wherever the random entrance ends, the craft must live to be recycled.
    data_->m_Player->unschedule(&Player::shoot);
    data_->m_BigPlaneTime = 0.01f;
    run(2.8f);  // launched, entered, and live
    ASSERT_EQ(EnemyController::enemies.size(), 1u);
    AirCraft* heavy = EnemyController::enemies.at(0);
    ASSERT_EQ(heavy->getType(), Kind_BigDude);
    EXPECT_TRUE(heavy->isScheduled(&BigDude::shoot));
    // Clearing recycles the craft without killing it, so its shooting has to be unscheduled by the
    // recycling itself and not by a death.
    EnemyController::clear();  // back to its pool alive
    EXPECT_FALSE(heavy->isScheduled(&BigDude::shoot));
    AirCraft* again = EnemyController::showCaseEnemy(Kind_BigDude);
    ASSERT_EQ(again, heavy);
    again->setPosition(0.0f, 400.0f);
    // Removes shots from the first life, so that a hostile bullet found later must have been fired
    // in the new entrance.
    BulletController::clear();
    run(3.0f);
    for (Bullet* b : BulletController::bullets) EXPECT_NE(b->getOwner(), Kind_EnemySide);
}

TEST_F(BattleSceneTest, TheBossBarHidesWithoutAPositiveMaximum) {
    struct Case {
        int hp;
        int max;
        int percent;
    };
    // A result of -1 hides the bar. The share is rounded down, so 1 of 300 gives 0. At 2147483647
    // a multiplication by 100 would overflow an int, so it needs a wider type. -4 of 300 must be
    // raised to 0: plain integer division would give -400 / 300 = -1, the hiding value.
    const Case cases[] = {{1, 300, 0}, {150, 300, 50}, {300, 300, 100},
                          {5, 0, -1},  {5, -3, -1},    {2147483647, 2147483647, 100},
                          {-4, 300, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FightLayer::BossHpPercent(c.hp, c.max), c.percent) << c.hp << "/" << c.max;
}

// Back in a battle changes nothing, whatever is shown over it: no dialog, no pause, no log line,
// and the battle's clock runs on (only the menu scene asks to leave).
TEST_F(BattleSceneTest, TheBackKeyDoesNothingInABattle) {
    // Each state is reached through the one before: death opens the settlement, and its shop leads
    // to the menu buttons.
    enum class Over { Nothing, Settlement, MenuButtons };
    const struct {
        const char* what;
        Over over;
    } cases[] = {{"fighting", Over::Nothing},
                 {"the settlement", Over::Settlement},
                 {"the menu buttons", Over::MenuButtons}};
    int dialogs = 0;
    // Counts requests for the exit dialog. The callback refers to a local variable, so the bridge
    // is reset before the test returns.
    sky::HostBridge::registerStatic("showExit", [&dialogs] { ++dialogs; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data_->m_rebornCount = 0;
        HelloWorld* root = startBattle();
        run(0.5f);
        if (c.over != Over::Nothing) {
            shootDown();
            run(0.15f);
            std::vector<GameOverLayer*> settlement = childrenOf<GameOverLayer>(root);
            ASSERT_EQ(settlement.size(), 1u);
            if (c.over == Over::MenuButtons) {
                settlement[0]->shop();
                std::vector<ShopLayer*> shop = childrenOf<ShopLayer>(root);
                ASSERT_EQ(shop.size(), 1u);
                shop[0]->mainmenu_callback();
                ASSERT_EQ(childrenOf<MainLayer>(root).size(), 1u);
            }
        }
        int ticks = 0;
        // An interval of 0 fires every frame, so five ticks in five frames show that the battle
        // was not paused.
        root->schedule([&ticks](float) { ++ticks; }, 0.0f, "clock");
        const int keyLines = countLogLines("onKeyReleased");
        keyRelease(static_cast<int>(sky::KeyCode::Back));
        frames(5);
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(sky::Director::getInstance()->isPaused());
        EXPECT_EQ(countLogLines("onKeyReleased"), keyLines);
        EXPECT_EQ(ticks, 5) << "the battle's clock runs on";
    }
    sky::HostBridge::reset();
}

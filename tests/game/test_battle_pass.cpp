/*
 * Checks the battle rules by setting up one moment of a fight and stepping it in whole frames. The
 * tests place craft, shots or pickups with the fixture's helpers, call frames(), and then read hit
 * points, the score and the controllers' lists. Those lists are shared by the rows of a table, so
 * the loops that spawn new objects empty them before the next row. The player is parked and
 * enemies stand still, so distances between craft chosen before a frame still hold when the rules
 * are applied.
 */
#include "test_battle_fixture.h"

#include "Boss.h"

// The per-frame rule pass, driven through GameLayer::update in whole frames.
using BattlePassTest = BattleTest;

TEST_F(BattlePassTest, PlayerBulletsHurtOnlyBelowTheHitLine) {
    struct Case {
        float enemyY;
        bool hurt;
    };
    // An enemy exactly on the line is still hurt: with the line at 430, craft at 330 and 430 lose
    // 3 hit points and one at 431 loses none.
    const float line = ControllerManager::getInstance()->m_HitLineY;
    EXPECT_FLOAT_EQ(line, 430.0f);
    const Case cases[] = {{line - 100.0f, true}, {line, true}, {line + 1.0f, false}};
    for (const Case& c : cases) {
        AirCraft* enemy = enemyAt(Kind_Fodder, {100.0f, c.enemyY});
        const int hp = enemy->getHP();
        Bullet* bullet = bulletAt(0, {100.0f, c.enemyY - 20.0f});
        bullet->setDamage(3);
        frames(1);
        EXPECT_EQ(enemy->getHP(), c.hurt ? hp - 3 : hp) << "enemy y " << c.enemyY;
        EXPECT_FALSE(BulletController::bullets.contains(bullet)) << "the bullet is spent either way";
        EnemyController::clear();
    }
}

TEST_F(BattlePassTest, OneBulletHurtsEveryEnemyItOverlaps) {
    AirCraft* a = enemyAt(Kind_Fodder, {-40.0f, 200.0f});
    AirCraft* b = enemyAt(Kind_Fodder, {40.0f, 200.0f});
    AirCraft* far = enemyAt(Kind_Fodder, {200.0f, 200.0f});
    const int hp = a->getHP();
    // The first two craft are 40 away and the third 200, against a touching distance of 90. The
    // damage is not shared out: both craft lose the full 2.
    bulletAt(0, {0.0f, 200.0f})->setDamage(2);
    frames(1);
    EXPECT_EQ(a->getHP(), hp - 2);
    EXPECT_EQ(b->getHP(), hp - 2);
    EXPECT_EQ(far->getHP(), hp);
    EXPECT_TRUE(BulletController::bullets.empty());
}

TEST_F(BattlePassTest, ADeadEnemyStillStopsBulletsInItsLastFrame) {
    AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 200.0f});
    Bullet* killer = bulletAt(0, {0.0f, 190.0f});
    killer->setDamage(enemy->getHP());
    Bullet* second = bulletAt(0, {0.0f, 180.0f});
    second->setDamage(1);
    frames(1);
    EXPECT_EQ(data_->m_CurScore, 10) << "killed";
    EXPECT_FALSE(BulletController::bullets.contains(second)) << "stopped by the wreck";
    EXPECT_FALSE(EnemyController::enemies.contains(enemy));
    EXPECT_TRUE(EnemyController::_fodderPool.contains(enemy));
}

// A player bullet (radius 60) and a Fodder (radius 30) touch only when strictly closer than 90.
TEST_F(BattlePassTest, AHitNeedsADistanceStrictlyBelowTheSumOfTheRadii) {
    struct Case {
        sky::Vec2 offset;
        bool hit;
    };
    // 54 and 72 are the legs of a right triangle with hypotenuse 90 (2916 + 5184 = 8100), so the
    // first row lies exactly on the limit and misses, while 53.99 brings it just inside.
    const Case cases[] = {{{54.0f, 72.0f}, false}, {{0.0f, 90.0f}, false},  {{-90.0f, 0.0f}, false},
                          {{0.0f, 89.99f}, true},  {{53.99f, 72.0f}, true}, {{0.0f, 90.01f}, false}};
    for (const Case& c : cases) {
        const sky::Vec2 at{0.0f, 200.0f};
        AirCraft* enemy = enemyAt(Kind_Fodder, at);
        const int hp = enemy->getHP();
        Bullet* bullet = bulletAt(0, at + c.offset);
        bullet->setDamage(1);
        frames(1);
        EXPECT_EQ(enemy->getHP(), c.hit ? hp - 1 : hp) << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(BulletController::bullets.contains(bullet), !c.hit) << c.offset.x << ", " << c.offset.y;
        BulletController::clear();
        EnemyController::clear();
    }
}

TEST_F(BattlePassTest, HostileBulletsAndTheProtectionWindow) {
    // Protected: the shot is spent, the player unhurt.
    player_->setProtectTime(1.0f);
    Bullet* shot = bulletAt(2, player_->getPosition());
    frames(1);
    EXPECT_TRUE(player_->alive());
    EXPECT_FALSE(BulletController::bullets.contains(shot));
    EXPECT_NEAR(player_->getProtectTime(), 1.0f - kFrame, 1e-5f);
    // The frame the protection runs out counts as unprotected.
    player_->setProtectTime(kFrame * 0.5f);
    // Half a frame of protection is left. The player can die in this frame only if the countdown
    // runs before the hit check; the other order would give one extra protected frame.
    bulletAt(2, player_->getPosition());
    frames(1);
    EXPECT_FALSE(player_->alive());
    EXPECT_TRUE(GameLayer::isDie);
}

TEST_F(BattlePassTest, BulletsLeaveAtTheEdgesOfTheirRectangle) {
    struct Case {
        sky::Vec2 at;
        bool stays;
    };
    // The edges belong to the rectangle, x up to 380 either way and y from -436 to 857. Half a
    // unit is held exactly by a float, so rounding cannot blur the rows outside.
    const Case cases[] = {{{380.0f, 0.0f}, true},  {{-380.0f, 857.0f}, true}, {{0.0f, -436.0f}, true},
                          {{380.5f, 0.0f}, false}, {{0.0f, 857.5f}, false},   {{0.0f, -436.5f}, false}};
    for (const Case& c : cases) {
        Bullet* bullet = bulletAt(0, c.at, {0.0f, 0.0f});
        frames(1);
        EXPECT_EQ(BulletController::bullets.contains(bullet), c.stays) << c.at.x << ", " << c.at.y;
        BulletController::clear();
    }
}

TEST_F(BattlePassTest, RammingCostsThePlayerUnlessProtectedOrSprinting) {
    AirCraft* enemy = enemyAt(Kind_Fodder, player_->getPosition() + sky::Vec2{10.0f, 0.0f});
    const int hp = enemy->getHP();
    player_->setProtectTime(0.5f);
    frames(1);
    EXPECT_TRUE(player_->alive());
    EXPECT_EQ(enemy->getHP(), hp);
    player_->setProtectTime(0.0f);
    frames(1);
    EXPECT_FALSE(player_->alive());
    EXPECT_EQ(enemy->getHP(), hp) << "the rammed craft takes nothing";
}

TEST_F(BattlePassTest, ASprintWidensTheRamAndBurnsEnemies) {
    // Configuration value 4 is 60: one hit point a frame at 60 frames per second.
    data_->m_IsChongCi = true;
    data_->m_ChongCiTime = 100.0f;
    // Touching distance in a sprint is both radii, 30 being the Fodder's, plus 100. The two craft
    // stand one unit inside and one unit outside it.
    const float reach = player_->getRadius() + 30.0f + 100.0f;
    AirCraft* inReach = enemyAt(Kind_Fodder, player_->getPosition() + sky::Vec2{reach - 1.0f, 0.0f});
    AirCraft* outOfReach = enemyAt(Kind_Fodder, player_->getPosition() - sky::Vec2{reach + 1.0f, 0.0f});
    inReach->setHP(3);
    outOfReach->setHP(3);
    frames(1);
    EXPECT_LT(inReach->getHP(), 3);
    EXPECT_EQ(outOfReach->getHP(), 3);
    EXPECT_TRUE(player_->alive());
    // Three hit points at about one a frame need three frames or so; the limit of five leaves room
    // for rounding and ends the loop if the craft never burns down.
    for (int i = 0; i < 5 && EnemyController::enemies.contains(inReach); ++i) frames(1);
    EXPECT_EQ(data_->m_CurScore, 10) << "burnt down";
    EXPECT_TRUE(EnemyController::_fodderPool.contains(inReach));
}

// A craft that, dying, moves itself out of the live list (as a dying boss does).
class RunawayFodder : public Fodder {
public:
    static RunawayFodder* create() { return sky::createObject<RunawayFodder>(); }
    // Changes the live list while the caller may still be walking it. The craft joins the other
    // list before leaving this one, and the local reference keeps it alive until the method
    // returns.
    void die() override {
        Fodder::die();
        sky::RefPtr<AirCraft> self(this);
        EnemyController::showCaseEnemies.pushBack(this);
        EnemyController::enemies.eraseObject(this);
    }
};

TEST_F(BattlePassTest, ARamKillErasesOnlyTheCraftThatDied) {
    data_->m_IsChongCi = true;
    data_->m_ChongCiTime = 100.0f;
    // Built by hand because the controller spawns craft by kind, so the test also has to list it
    // and add it to the layer.
    RunawayFodder* runaway = RunawayFodder::create();
    // Takes slot 0, and the bystander slot 1. Once the runaway has erased itself, slot 0 holds the
    // bystander, so erasing by the remembered index would recycle the wrong craft.
    EnemyController::enemies.pushBack(runaway);
    layer_->addChild(runaway);
    // Walked first from the back, so the dying craft's slot is then taken by it.
    AirCraft* bystander = enemyAt(Kind_Fodder, {0.0f, 300.0f});
    runaway->setPosition(player_->getPosition());
    runaway->setHP(1);
    frames(1);
    EXPECT_FALSE(runaway->alive());
    EXPECT_TRUE(EnemyController::showCaseEnemies.contains(runaway));
    EXPECT_TRUE(EnemyController::enemies.contains(bystander)) << "the slot now holds another craft";
    EXPECT_FALSE(EnemyController::_fodderPool.contains(bystander));
    EnemyController::showCaseEnemies.eraseObject(runaway);
}

TEST_F(BattlePassTest, OnlyTheBossIsNeverCulled) {
    AirCraft* fodder = enemyAt(Kind_Fodder, {0.0f, 1057.0f});
    AirCraft* outside = enemyAt(Kind_Fodder, {481.0f, 0.0f});
    AirCraft* boss = enemyAt(Kind_Boss, {0.0f, 1200.0f});
    frames(1);
    EXPECT_TRUE(EnemyController::enemies.contains(fodder)) << "the top edge is inside";
    EXPECT_FALSE(EnemyController::enemies.contains(outside));
    EXPECT_TRUE(EnemyController::enemies.contains(boss));
}

TEST_F(BattlePassTest, NothingRunsOutsideTheFightOrAfterDeath) {
    AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 200.0f});
    const int hp = enemy->getHP();
    for (int state : {GameState_Enter, GameState_Dying, GameState_Over}) {
        data_->m_GameState = state;
        bulletAt(0, {0.0f, 190.0f});
        // The timer must still read 1 afterwards: the countdown of protection stops along with the
        // hits.
        player_->setProtectTime(1.0f);
        frames(1);
        EXPECT_EQ(enemy->getHP(), hp) << "state " << state;
        EXPECT_FLOAT_EQ(player_->getProtectTime(), 1.0f);
        BulletController::clear();
    }
}

TEST_F(BattlePassTest, PickupsWaitOutTheirDelayThenCanBeCollectedAtOnce) {
    // Collecting takes the item off its parent, so the test holds its own reference to query it
    // afterwards. A delay of one and a half frames leaves half a frame after the first step; the
    // second uses it up and collects the item in the same frame.
    sky::RefPtr<ItemGold> item(
        pickupAt(DropGold, 7, player_->getPosition() + sky::Vec2{10.0f, 0.0f}, kFrame * 1.5f));
    const sky::Vec2 at = item->getPosition();
    frames(1);
    EXPECT_EQ(item->getPosition(), at) << "no move while the delay runs";
    EXPECT_EQ(data_->m_CurGold, 0);
    frames(1);
    EXPECT_EQ(data_->m_CurGold, 7);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(effectCount("jinbi.mp3"), 1);
}

TEST_F(BattlePassTest, TheMagnetPullsFromFurtherAway) {
    struct Case {
        float magnet;
        bool pulled;
    };
    for (const Case c : {Case{0.0f, false}, Case{5.0f, true}}) {
        data_->m_XiTieShiTime = c.magnet;
        // Directly beside the player, so a pull changes only x and a fall only y.
        ItemGold* item = pickupAt(DropGold, 1, player_->getPosition() + sky::Vec2{200.0f, 0.0f});
        frames(1);
        const sky::Vec2 at = item->getPosition() - player_->getPosition();
        if (c.pulled) {
            EXPECT_LT(at.x, 200.0f);
            EXPECT_NEAR(at.y, 0.0f, 1e-3f);
        } else {
            EXPECT_FLOAT_EQ(at.x, 200.0f);
            EXPECT_LT(at.y, 0.0f) << "it falls";
        }
        ControllerManager::getInstance()->m_ItemController.clear();
    }
}

TEST_F(BattlePassTest, PowerUpsCollectedTogetherFireOnce) {
    reconfigure({{5, 1000.0}});
    AirCraft* enemy = enemyAt(Kind_Fodder, {0.0f, 200.0f});
    const sky::Vec2 at = player_->getPosition();
    pickupAt(DropHeDan, 0, at);
    pickupAt(DropHeDan, 0, at);
    // A value of 50 would show up in the gold total if the type were taken for gold.
    pickupAt(static_cast<EDropItemType>(7), 50, at);
    frames(1);
    EXPECT_EQ(effectCount("boom2.mp3"), 1) << "two nukes, one blast";
    EXPECT_EQ(effectCount("jinbi.mp3"), 3);
    EXPECT_EQ(data_->m_CurGold, 0) << "an unknown pickup gives nothing";
    EXPECT_EQ(data_->m_PendingHeDan, 0);
    EXPECT_FALSE(EnemyController::enemies.contains(enemy));
}

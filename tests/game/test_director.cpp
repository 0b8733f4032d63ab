/*
 * Checks which craft the wave director launches, when, and in what formation. Each tick calls
 * gameMaster directly; it runs down countdowns in data_ for the formations, the heavy craft and
 * the boss, and launches when one runs out. To single out one launch, a test sets its countdown to
 * 0.1 and the others to 1000. No frames are run between ticks, so the formation tests find the
 * craft where they were placed.
 */
#include "test_battle_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "BaseDef.h"
#include "Boss.h"

// The wave director, tick by tick (each tick is one 0.3 s call, as the layer's timer makes them).
class DirectorTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Countdowns from the intervals 1.0, 10.0 and 40.0 of the fixture's table.
        data_->OnStartFight();
        // A downed player stops the director, so the protection keeps launched craft from ending a
        // test early.
        player_->setProtectTime(1000.0f);
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) layer_->gameMaster(0.3f);
    }

    // A seed whose first draws give the wanted formation; the director draws them first.
    static long seedWhere(bool (*wanted)()) {
        // Tries seeds until one makes wanted true. The callback has to make the same draws in the
        // same order as the director, or the seed found means nothing.
        for (long seed = 1; seed < 10000; ++seed) {
            SeedRandom(seed);
            if (wanted()) {
                // The trial used up draws, so the generator is set back to let the director meet
                // the same ones; callers need not use the returned seed.
                SeedRandom(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no such seed";
        return 0;
    }

    // A copy, so sorting it leaves the controller's own list in order.
    static std::vector<AirCraft*> live() {
        return {EnemyController::enemies.begin(), EnemyController::enemies.end()};
    }
};

TEST_F(DirectorTest, AOneSecondCountdownFiresOnTheFourthTick) {
    data_->m_BigPlaneTime = data_->m_BossTime = 1000.0f;
    tick(3);
    EXPECT_TRUE(EnemyController::enemies.empty());
    // 1.0 less three times 0.3 leaves 0.1; the fourth tick goes to -0.2 and reloads to 1.0, not to
    // 0.8.
    EXPECT_NEAR(data_->m_LittlePlaneTime, 0.1f, 1e-5f);
    tick();
    EXPECT_FALSE(EnemyController::enemies.empty());
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, 1.0f) << "reloaded, the overshoot dropped";
}

TEST_F(DirectorTest, AllThreeCountdownsFireInOneTickInOrder) {
    data_->m_LittlePlaneTime = data_->m_BigPlaneTime = data_->m_BossTime = 0.1f;
    tick();
    const std::vector<AirCraft*> craft = live();
    // A formation has 5 or 6 craft and the boss adds one; the heavy craft is not counted, since it
    // starts in showCaseEnemies.
    ASSERT_GE(craft.size(), 6u);
    EXPECT_EQ(craft.back()->getType(), Kind_Boss) << "the boss comes last";
    for (size_t i = 0; i + 1 < craft.size(); ++i) EXPECT_NE(craft[i]->getType(), Kind_Boss);
    ASSERT_EQ(EnemyController::showCaseEnemies.size(), 1u);
    EXPECT_EQ(EnemyController::showCaseEnemies.at(0)->getType(), Kind_BigDude);
    EXPECT_TRUE(layer_->isBossComing());
    EXPECT_FLOAT_EQ(data_->m_BossTime, 40.0f);
    EXPECT_EQ(Battle::current().launched(Kind_BigDude), 1);
    EXPECT_EQ(Battle::current().launched(Kind_Boss), 1);
    bool music = false, warned = false;
    for (const auto& r : sky::AudioEngine::getInstance()->requests()) {
        // This line has to stay above the next: it reads music before the current request can set
        // it, so the warning counts only if the boss's music was requested earlier.
        warned |= music && r.kind == sky::AudioRequest::Kind::PlayEffect && r.file == "bossWarning.mp3";
        music |= r.kind == sky::AudioRequest::Kind::PlayMusic && r.file == "Orbital Colossus_0.mp3" && r.loop;
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(warned) << "the warning sounds over the boss's music";
}

TEST_F(DirectorTest, TheBossWaitFreezesTheCountdownsForEightSeconds) {
    data_->m_BossTime = 0.1f;
    data_->m_LittlePlaneTime = data_->m_BigPlaneTime = 1000.0f;
    tick();
    ASSERT_TRUE(layer_->isBossComing());
    const float little = data_->m_LittlePlaneTime;
    // The wait is 8 s and 27 ticks of 0.3 s make 8.1, so after 26 it must still be running.
    tick(26);  // 7.8 s
    EXPECT_TRUE(layer_->isBossComing());
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, little);
    tick();  // 8.1 s
    EXPECT_FALSE(layer_->isBossComing());
    EXPECT_FLOAT_EQ(layer_->getBossComingTime(), 8.0f);
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, little) << "the tick that ends the wait runs nothing";
    tick();
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, little - 0.3f);
}

TEST_F(DirectorTest, ABossDeathEndsTheWaitAtOnce) {
    data_->m_BossTime = 0.1f;
    data_->m_LittlePlaneTime = data_->m_BigPlaneTime = 1000.0f;
    tick(2);
    ASSERT_TRUE(layer_->isBossComing());
    const float little = data_->m_LittlePlaneTime;
    // Posted by hand, so no boss has to be shot down for it.
    sky::NotificationCenter::getInstance()->postNotification("BossDie");
    EXPECT_FALSE(layer_->isBossComing());
    tick();
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, little - 0.3f);
}

TEST_F(DirectorTest, ALevelLeaderFormationStandsOnOneLine) {
    data_->m_BigPlaneTime = data_->m_BossTime = 1000.0f;
    data_->m_LittlePlaneTime = 0.1f;
    // A first draw other than 0 gives the leader formation, and a second draw of 0 makes it level.
    seedWhere([] { return GetRandValue<int>(3) != 0 && GetRandValue<int>(5) == 0; });
    tick();
    std::vector<AirCraft*> craft = live();
    ASSERT_EQ(craft.size(), 5u);
    // Sorting by x makes the checks independent of the order of launch and puts the leader at
    // index 2.
    std::sort(craft.begin(), craft.end(),
              [](AirCraft* a, AirCraft* b) { return a->getPositionX() < b->getPositionX(); });
    const float xs[] = {-240.0f, -120.0f, 0.0f, 120.0f, 240.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(craft[i]->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(craft[i]->getPositionY(), 656.5f);
        EXPECT_EQ(static_cast<Fodder*>(craft[i])->getMoveMode(), 0);
        EXPECT_EQ(craft[i]->getType(), i == 2 ? Kind_FodderLeader : Kind_Fodder);
    }
    auto* leader = static_cast<FodderLeader*>(craft[2]);
    EXPECT_EQ(leader->getTarget(), player_);
    // The loadData after the spawn sets the leader's hit points from its row (HP 10).
    EXPECT_EQ(leader->getHP(), 10);
}

TEST_F(DirectorTest, ASlopedLeaderFormationRisesOrFallsPerWing) {
    data_->m_BigPlaneTime = data_->m_BossTime = 1000.0f;
    data_->m_LittlePlaneTime = 0.1f;
    seedWhere([] { return GetRandValue<int>(3) != 0 && GetRandValue<int>(5) != 0; });
    tick();
    ASSERT_EQ(EnemyController::enemies.size(), 5u);
    for (AirCraft* craft : EnemyController::enemies) {
        // k counts places from the leader, 120 apart: at x = 240 it is 2 and the craft stands 120
        // higher or lower. The absolute values let each wing go either way.
        const float k = std::fabs(craft->getPositionX()) / 120.0f;
        const float rise = std::fabs(craft->getPositionY() - 656.5f);
        EXPECT_FLOAT_EQ(rise, 60.0f * k) << craft->getPositionX();
    }
}

TEST_F(DirectorTest, TheCrossingFormationPairsTurnAlike) {
    data_->m_BigPlaneTime = data_->m_BossTime = 1000.0f;
    data_->m_LittlePlaneTime = 0.1f;
    seedWhere([] { return GetRandValue<int>(3) == 0; });
    tick();
    const std::vector<AirCraft*> craft = live();
    ASSERT_EQ(craft.size(), 6u);
    // The height is random; the first craft stands 60 above the base, so the base is worked back
    // from it.
    const float baseY = craft[0]->getPositionY() - 60.0f;
    EXPECT_GE(baseY, -167.21f);
    EXPECT_LT(baseY, 867.21f);
    for (int k = 1; k <= 3; ++k) {
        // Pairs are listed one after the other, right before left: k = 2 reads indices 2 and 3, at
        // x -280 and -520.
        auto* right = static_cast<Fodder*>(craft[2 * (k - 1)]);
        auto* left = static_cast<Fodder*>(craft[2 * (k - 1) + 1]);
        EXPECT_FLOAT_EQ(right->getPositionX(), -400.0f + 60.0f * k);
        EXPECT_FLOAT_EQ(left->getPositionX(), -400.0f - 60.0f * k);
        EXPECT_FLOAT_EQ(right->getPositionY(), baseY + 60.0f * k);
        EXPECT_FLOAT_EQ(left->getPositionY(), right->getPositionY());
        for (Fodder* f : {right, left}) {
            EXPECT_EQ(f->getMoveMode(), 1);
            EXPECT_LE(std::fabs(f->getTurnRate()), 35.0f);
            EXPECT_NEAR(f->getRotation(), -2.0f * f->getTurnRate() - 90.0f, 1e-3f);
        }
        EXPECT_FLOAT_EQ(left->getTurnRate(), right->getTurnRate());
    }
}

TEST_F(DirectorTest, TheHeavyStartSideNeverReachesFour) {
    struct Case {
        double r;
        int side;
    };
    // Each side takes a quarter of the range from 0 up to 1. The last value is 1 less 1/2^31: four
    // times it is still under 4 as a double, while rounded to a float it would become 1 and lead
    // to side 4.
    const Case cases[] = {{0.0, 0},       {0.25, 1}, {0.5, 2},
                          {0.7499999, 2}, {0.75, 3}, {2147483647.0 / 2147483648.0, 3}};
    for (const Case& c : cases) EXPECT_EQ(GameLayer::heavyStartSide(c.r), c.side) << c.r;
}

TEST_F(DirectorTest, TheHeavyCraftFliesItsEntranceThenAims) {
    data_->m_LittlePlaneTime = data_->m_BossTime = 1000.0f;
    data_->m_BigPlaneTime = 0.1f;
    tick();
    ASSERT_EQ(EnemyController::showCaseEnemies.size(), 1u);
    auto* craft = static_cast<BigDude*>(EnemyController::showCaseEnemies.at(0));
    EXPECT_TRUE(EnemyController::enemies.empty()) << "not collided while entering";
    // The entrance starts tilted by 300 and at a scale below 4, and has to end at 0 and 1.
    EXPECT_FLOAT_EQ(craft->getRotation3D().x, 300.0f);
    EXPECT_GE(craft->getScale(), 0.0f);
    EXPECT_LT(craft->getScale(), 4.0f);
    run(2.3f);
    ASSERT_TRUE(EnemyController::enemies.contains(craft)) << "the entrance ends within 2.2 s";
    EXPECT_TRUE(EnemyController::showCaseEnemies.empty());
    EXPECT_FLOAT_EQ(craft->getScale(), 1.0f);
    EXPECT_NEAR(craft->getRotation3D().x, 0.0f, 1e-3f);
    EXPECT_LE(std::fabs(craft->getPositionX()), 304.0f);
    EXPECT_GE(craft->getPositionY(), 0.0f);
    EXPECT_LT(craft->getPositionY(), 517.21f);
    EXPECT_GE(craft->getFireInterval(), 1.0f);
    EXPECT_LT(craft->getFireInterval(), 3.0f);
    // Aiming: the frame pass turns it toward the player by at most 50 degrees a second.
    for (int i = 0; i < 30; ++i) {
        const float before = craft->getRotation();
        frames(1);
        // At 60 frames a second, 50 degrees a second is about 0.83 degrees a frame; the 1e-4
        // allows for rounding.
        EXPECT_LE(std::fabs(craft->getRotation() - before), 50.0f * kFrame + 1e-4f);
    }
}

TEST_F(DirectorTest, ASprintBringsAFormationAtTheNextTick) {
    reconfigure({{44, 0.5}});
    // OnStartFight writes the countdowns, so it has to come before the values set by hand below.
    data_->OnStartFight();
    data_->m_BigPlaneTime = data_->m_BossTime = 1000.0f;
    data_->m_LittlePlaneTime = 100.0f;
    ControllerManager::getInstance()->ChongCi(20.0f);
    tick();
    const size_t first = EnemyController::enemies.size();
    EXPECT_GE(first, 5u);
    // The first tick launches and the 0.5 s start again: this tick leaves 0.2 and the next one
    // runs them out.
    tick();
    EXPECT_EQ(EnemyController::enemies.size(), first) << "0.5 s interval: not yet";
    tick();
    EXPECT_GT(EnemyController::enemies.size(), first);
}

TEST_F(DirectorTest, ATickWithoutAnEnemyLayerSkipsTheMissingCraft) {
    EnemyController::reset();
    data_->m_LittlePlaneTime = data_->m_BigPlaneTime = data_->m_BossTime = 0.1f;
    tick();
    EXPECT_TRUE(EnemyController::enemies.empty());
    EXPECT_TRUE(EnemyController::showCaseEnemies.empty());
    EXPECT_TRUE(countLogLines("function:spawnEnemy line:") > 0);
    EXPECT_TRUE(countLogLines("function:showCaseEnemy line:") > 0);
    // The countdown is reloaded even though no craft could be made, so a failed launch is not
    // tried again at the next tick.
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, 1.0f);
}

TEST_F(DirectorTest, NothingIsLaunchedWhileThePlayerIsDown) {
    data_->m_LittlePlaneTime = data_->m_BigPlaneTime = data_->m_BossTime = 0.1f;
    GameLayer::isDie = true;
    tick(5);
    EXPECT_TRUE(EnemyController::enemies.empty());
    // The countdown has not moved either, though a single tick would have run it out.
    EXPECT_FLOAT_EQ(data_->m_LittlePlaneTime, 0.1f);
}

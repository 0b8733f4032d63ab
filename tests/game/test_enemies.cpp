/*
 * Checks the small craft, the heavy craft and the boss in a field without a battle layer: their
 * numbers, steering, fire and death. A craft is either placed by hand or taken from
 * EnemyController, which lists it and can recycle it. Order matters for the second sort: a heavy
 * craft holds its fire until showFinished() makes it live, and a boss swallows hits until its
 * invulnerable time has run out. Time passes in whole frames through run(), or for one craft alone
 * through direct update() calls. The tests share GameLayer::isDie, the bullet list and the profile
 * in data_, and set or clear them between steps.
 */
#include <cmath>

#include "BigDude.h"
#include "Boss.h"
#include "Bullet.h"
#include "Fodder.h"
#include "ItemGold.h"
#include "Player.h"
#include "test_entities_fixture.h"

namespace {

class EnemyTest : public EntityTest {
protected:
    template <class T>
    T* make() {
        T* craft = T::create();
        // A failed create() comes back as null and never reaches the field.
        return craft ? addToField(craft) : nullptr;
    }
    // A heavy craft flying its entrance, as the director lists it.
    BigDude* entering() {
        auto* dude = static_cast<BigDude*>(EnemyController::showCaseEnemy(Kind_BigDude));
        return dude;
    }
    size_t enemyBullets() const {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum counts the bullets owned by the enemy side.
        for (Bullet* b : BulletController::bullets) n += b->getOwner() == Kind_EnemySide;
        return n;
    }
};

TEST_F(EnemyTest, KindsScoresAndRadii) {
    Fodder* f = make<Fodder>();
    FodderLeader* l = make<FodderLeader>();
    BigDude* d = make<BigDude>();
    EXPECT_EQ(f->getType(), Kind_Fodder);
    EXPECT_EQ(l->getType(), Kind_FodderLeader);
    EXPECT_EQ(d->getType(), Kind_BigDude);
    EXPECT_FLOAT_EQ(f->getRadius(), 30.0f);
    EXPECT_FLOAT_EQ(l->getRadius(), 35.0f);
    EXPECT_FLOAT_EQ(d->getRadius(), 45.0f) << "half the width of its look";
    EXPECT_EQ(f->getScore(), 10);
    EXPECT_EQ(l->getScore(), 20);
    EXPECT_EQ(d->getScore(), 20);
    EXPECT_EQ(f->getHP(), 10);
    EXPECT_EQ(d->getHP(), 40);
}

TEST_F(EnemyTest, ResetsGiveFixedHitPointsOverTheRowMaximum) {
    FodderLeader* l = make<FodderLeader>();
    BigDude* d = make<BigDude>();
    Fodder* f = make<Fodder>();
    // All three are killed first, so that reset() has to bring back dead craft. The casts give the
    // braced list one element type, without which it could not be deduced.
    for (AirCraft* c : {static_cast<AirCraft*>(l), static_cast<AirCraft*>(d), static_cast<AirCraft*>(f)})
        c->hurt(1000);
    EXPECT_TRUE(l->reset());
    EXPECT_TRUE(d->reset());
    EXPECT_TRUE(f->reset());
    EXPECT_TRUE(l->alive() && d->alive() && f->alive());
    // reset() sets the current hit points apart from the maximum, which stays that of the table
    // row: the leader returns with 25 over a maximum of 10, the heavy craft with 30 under 40.
    EXPECT_EQ(l->getHP(), 25);
    EXPECT_EQ(l->getHPMax(), 10);
    EXPECT_EQ(d->getHP(), 30);
    EXPECT_EQ(d->getHPMax(), 40);
    EXPECT_EQ(f->getHP(), 10);
    EXPECT_FALSE(d->getHPBar()->isVisible()) << "hidden until the first hit";
    d->hurt(3.0f);
    EXPECT_TRUE(d->getHPBar()->isVisible());
    EXPECT_FLOAT_EQ(d->getHPBar()->getPercentage(), 67.0f);  // 27 * 100 / 40
}

TEST_F(EnemyTest, TurningFodderBanksAndTurnsPerFrame) {
    Fodder* f = make<Fodder>();
    f->setRotation(30.0f);
    f->setTurnRate(90.0f);
    EXPECT_EQ(f->getMoveMode(), 1);
    EXPECT_FLOAT_EQ(f->getRotation3D().x, 13.5f);
    EXPECT_FLOAT_EQ(f->getRotation3D().y, 90.0f);
    EXPECT_FLOAT_EQ(f->getRotation(), 0.0f) << "the three-axis rotation clears the heading";
    f->setRotation(0.0f);
    // The turn comes before the step: 90 degrees per second over 1/60 s takes the heading from 0
    // to -1.5, and the 10 units are then laid along the new heading, ending near (-0.26, 10.0).
    f->move(10.0f, kFrame);
    EXPECT_NEAR(f->getRotation(), -1.5f, 1e-4f);
    const float rad = -1.5f * 0.017453292f;
    EXPECT_NEAR(f->getPositionX(), std::sin(rad) * 10.0f, 1e-4f);
    EXPECT_NEAR(f->getPositionY(), std::cos(rad) * 10.0f, 1e-4f);

    f->setMoveMode(0);
    f->move(10.0f, kFrame);
    EXPECT_NEAR(f->getRotation(), -1.5f, 1e-4f) << "straight flight keeps its heading";
}

TEST_F(EnemyTest, HeavyCraftTurnsTowardThePlayerAtItsTurnSpeed) {
    BigDude* d = make<BigDude>();
    sky::Node* target = addToField(sky::Node::create());
    struct Case {
        sky::Vec2 player;
        float startRotation;
        float expectedRotation;
    };
    // At rotation 0 the nose points down, so a player at (0, -300) needs no turn. Otherwise one
    // frame turns at most 50 / 60 = 0.833 degrees. The last case is off by atan(1 / 300) = 0.19098
    // degrees, less than a step, so the craft must land on the bearing without overshooting.
    const float step = 50.0f * kFrame;
    for (const Case& c : {Case{{0, -300}, 0, 0}, Case{{0, -300}, 10, 10 - step}, Case{{300, 0}, 0, -step},
                          Case{{-300, 0}, 0, step}, Case{{1, -300}, 0, -0.19098f}}) {
        d->setPosition(0, 0);
        d->setRotation(c.startRotation);
        target->setPosition(c.player);
        d->update(kFrame, target);
        EXPECT_NEAR(d->getRotation(), c.expectedRotation, 1e-3f) << c.player.x << "," << c.player.y;
    }
}

TEST_F(EnemyTest, HeavyCraftShotsFollowItsNoseWithStageSquaredDamage) {
    data_->m_CurLevel = 2;  // factor 2: Attack 10 -> 20 in loadData, 40 per bullet
    BigDude* d = make<BigDude>();
    d->setPosition(50, 60);
    for (float rotation : {0.0f, -20.0f, 45.0f}) {
        BulletController::clear();
        d->setRotation(rotation);
        d->shoot(1.0f);
        ASSERT_EQ(BulletController::bullets.size(), 1u);
        Bullet* b = BulletController::bullets.at(0);
        // Rotation runs clockwise while cos and sin take an anticlockwise angle from the x axis,
        // hence 90 - rotation. The negative speed makes the nose point down: rotation 0 gives (0,
        // -500) and 45 gives about (-354, -354).
        const float angle = (90.0f - rotation) * 0.017453292f;
        EXPECT_NEAR(b->getVector().x, std::cos(angle) * -500.0f, 1e-3f);
        EXPECT_NEAR(b->getVector().y, std::sin(angle) * -500.0f, 1e-3f);
        EXPECT_EQ(b->getPosition(), (sky::Vec2{50, 60}));
        EXPECT_EQ(b->getDamage(), 40);
        EXPECT_EQ(b->getType(), Kind_EnemyShot);
    }
    EXPECT_EQ(effectCount("boom.mp3"), 3);
}

TEST_F(EnemyTest, EntranceEndMakesTheHeavyCraftLiveAndFiring) {
    BigDude* d = entering();
    ASSERT_NE(d, nullptr);
    d->reset();
    d->setPosition(0, 200);
    d->showFinished();
    EXPECT_FALSE(EnemyController::showCaseEnemies.contains(d));
    EXPECT_TRUE(EnemyController::enemies.contains(d));
    const float interval = d->getFireInterval();
    EXPECT_GE(interval, 1.0f);
    EXPECT_LT(interval, 3.0f);
    BulletController::clear();
    // Shots fall at one, two and three intervals. The extra 0.05 s covers frame rounding and stays
    // far below the shortest interval of 1 s, so a fourth shot cannot slip in.
    run(interval * 3.0f + 0.05f);
    EXPECT_EQ(enemyBullets(), 3u);

    // A second call (the craft is no longer entering) changes nothing.
    d->showFinished();
    EXPECT_FLOAT_EQ(d->getFireInterval(), interval);
    EXPECT_EQ(EnemyController::enemies.size(), 1u);
}

TEST_F(EnemyTest, HeavyCraftStopsFiringForGoodWhenThePlayerIsDown) {
    BigDude* d = entering();
    d->reset();
    d->showFinished();
    GameLayer::isDie = true;
    // The interval is below 3 s, so within 3.1 s the fire timer falls due at least once while the
    // player is down.
    run(3.1f);
    EXPECT_FALSE(d->isScheduled(&BigDude::shoot));
    GameLayer::isDie = false;
    BulletController::clear();
    run(6.0f);
    EXPECT_EQ(enemyBullets(), 0u) << "a revive does not restart it";
}

TEST_F(EnemyTest, HeavyCraftRecycledAliveLeavesItsFireTimerBehind) {
    BigDude* d = entering();
    d->reset();
    d->showFinished();
    ASSERT_TRUE(d->isScheduled(&BigDude::shoot));
    // The pool hands the same object out again, so a timer that survived this call would fire
    // during the craft's next entrance.
    EnemyController::clear();  // the battle ends with the craft alive
    EXPECT_FALSE(d->isScheduled(&BigDude::shoot));

    // Handed out again for an entrance: it must stay silent until its own showFinished.
    auto* again = static_cast<BigDude*>(EnemyController::showCaseEnemy(Kind_BigDude));
    ASSERT_EQ(again, d) << "the pool hands out the same craft";
    BulletController::clear();
    // Longer than the longest interval of 3 s, so a leftover timer would show up as a bullet.
    run(3.5f);
    EXPECT_EQ(enemyBullets(), 0u);
    again->showFinished();
    EXPECT_TRUE(again->isScheduled(&BigDude::shoot));
}

TEST_F(EnemyTest, HeavyCraftFireTimerAfterItsSceneIsGoneDoesNothing) {
    BigDude* d = entering();
    // Replacing the scene drops the field and its children. This reference keeps the craft valid
    // for the checks after that.
    sky::RefPtr<BigDude> keep(d);
    d->reset();
    d->showFinished();
    // The battle is left without an end: the scene goes, the craft is still listed.
    sky::Director::getInstance()->replaceScene(sky::Scene::create());
    frames(2);
    BulletController::reset();
    run(4.0f);
    EXPECT_EQ(BulletController::bullets.size(), 0u);
    EXPECT_FALSE(d->isRunning());
}

TEST_F(EnemyTest, DeathStopsTheHeavyCraftsTimers) {
    BigDude* d = entering();
    d->reset();
    d->showFinished();
    d->hurt(1000.0f);
    EXPECT_FALSE(d->isScheduled(&BigDude::shoot));
    EXPECT_EQ(effectCount("explodeEffect.mp3"), 2);
}

class BossTest : public EnemyTest {
protected:
    // Unlike make(), this goes through the controller, so the boss starts its entrance and takes
    // the m_Boss slot.
    Boss* boss() {
        auto* b = static_cast<Boss*>(EnemyController::spawnEnemy(Kind_Boss));
        return b;
    }
};

TEST_F(BossTest, EntersInvulnerableThenPatrols) {
    Boss* b = boss();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(data_->m_Boss, b);
    EXPECT_EQ(b->getType(), Kind_Boss);
    EXPECT_FLOAT_EQ(b->getRadius(), 60.0f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(b->getInvulnerableTime(), 5.0f);
    const int hp = b->getHP();
    EXPECT_EQ(hp, 1000);
    EXPECT_TRUE(b->hurt(500.0f)) << "a swallowed hit still counts as a hit";
    EXPECT_EQ(b->getHP(), hp);

    run(4.5f);
    EXPECT_NEAR(b->getPositionY(), 300.0f, 0.5f);
    EXPECT_NEAR(b->getScale(), 1.0f, 1e-3f);
    // 310 frames are 5.17 s, enough to use up the 5 s of invulnerability whatever the run above
    // took off it.
    for (int i = 0; i < 310; ++i) b->update(kFrame, nullptr);
    EXPECT_LE(b->getInvulnerableTime(), 0.0f);
    EXPECT_TRUE(b->hurt(100.0f));
    EXPECT_EQ(b->getHP(), hp - 100);
}

TEST_F(BossTest, FiresBurstsAlongItsNose) {
    Boss* b = boss();
    BulletController::clear();
    // With a shot every 0.5 s after the entrance, the seventh falls at 8.0 s. The run ends at 8.1
    // s, before an eighth could follow at 8.5 s.
    run(4.5f + 0.5f * 7 + 0.1f);  // entrance, then a burst of seven
    EXPECT_EQ(enemyBullets(), 7u);

    BulletController::clear();
    b->stopAllActions();
    b->setRotation(-20.0f);
    b->shoot(0.5f);
    ASSERT_EQ(BulletController::bullets.size(), 1u);
    // The same nose rule as for the heavy craft: at rotation -20 the angle is 110 degrees, and
    // -500 times its cos and sin gives 171 and -470.
    EXPECT_NEAR(BulletController::bullets.at(0)->getVector().x, 171.0f, 0.5f);
    EXPECT_NEAR(BulletController::bullets.at(0)->getVector().y, -470.0f, 0.5f);
}

TEST_F(BossTest, HoldsFireForGoodWhileThePlayerIsDown) {
    boss();
    run(4.5f + 0.6f);  // the first shot of the first burst is out and has armed the re-arm
    GameLayer::isDie = true;
    BulletController::clear();
    run(8.0f);
    EXPECT_EQ(enemyBullets(), 0u);
    GameLayer::isDie = false;  // a revive
    run(8.0f);
    EXPECT_EQ(enemyBullets(), 0u) << "nothing restarts the boss's fire";
}

TEST_F(BossTest, DeathChainDropsTenPickupsAndPassesTheLevel) {
    NoticeCounter bossDeaths("BossDie");
    Boss* b = boss();
    sky::RefPtr<Boss> keep(b);
    // 400 frames are 6.67 s, past the 5 s of invulnerability. Without them the fatal hit below
    // would be swallowed.
    for (int i = 0; i < 400; ++i) b->update(kFrame, nullptr);
    b->hurt(5000.0f);
    EXPECT_FALSE(b->alive());
    EXPECT_EQ(data_->m_Boss, nullptr);
    EXPECT_EQ(data_->m_CurScore, 100) << "the score comes with the final hit";
    // The dying boss moves from the live list to the entrance list and stays there while its death
    // plays. Pickups and the level come only later, which is why both are still untouched here.
    EXPECT_TRUE(EnemyController::showCaseEnemies.contains(b));
    EXPECT_FALSE(EnemyController::enemies.contains(b));
    EXPECT_EQ(data_->m_CurLevel, 0);
    EXPECT_TRUE(ControllerManager::getInstance()->m_ItemController.m_Items.empty());

    run(3.3f);
    EXPECT_EQ(data_->m_CurLevel, 1);
    EXPECT_EQ(bossDeaths.seen(), 1);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_FALSE(EnemyController::showCaseEnemies.contains(b));
    // Table values are truncated before the stage factor applies: 7.8 gives 7 and 9.5 gives 9 at
    // level 0, where the factor is 1. The rewards are thus priced before the level rises, since at
    // level 1 a coin would be worth int(7 * 1.5) = 10.
    int zero = 0, coins = 0, glass = 0;
    for (sky::Node* n : ControllerManager::getInstance()->m_ItemController.m_Items) {
        auto* item = dynamic_cast<ItemGold*>(n);
        ASSERT_NE(item, nullptr);
        if (item->getItemType() == DropGlass) {
            EXPECT_EQ(item->getValue(), 9);
            ++glass;
        } else if (item->getValue() == 0) {
            ++zero;
        } else {
            EXPECT_EQ(item->getValue(), 7);
            ++coins;
        }
    }
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(coins, 7);
    EXPECT_EQ(glass, 2);
}

TEST_F(BossTest, RecycledBossEntersAgainWhenHandedOut) {
    Boss* b = boss();
    run(5.0f);
    EnemyController::clear();  // the battle ends with the boss alive
    EXPECT_EQ(data_->m_Boss, nullptr);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(b->isScheduled(&Boss::shoot));
    Boss* again = boss();
    ASSERT_EQ(again, b);
    EXPECT_EQ(data_->m_Boss, b);
    EXPECT_FLOAT_EQ(b->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(b->getInvulnerableTime(), 5.0f);
}

// The ten rewards pop out of the wreck, wherever it is: 0.3 s after the last one is dropped
// every item lies within the drop box plus its scatter (x -150..+300, y -40..+360 of the wreck).
TEST_F(BossTest, TheTenRewardsLieAroundTheWreck) {
    for (const sky::Vec2 wreck : {sky::Vec2{-180.0f, 250.0f}, sky::Vec2{150.0f, -100.0f}}) {
        SCOPED_TRACE(wreck.x);
        Boss* b = boss();
        sky::RefPtr<Boss> keep(b);
        run(4.5f);
        // With its actions stopped the boss stays where it is put, so the offsets below are
        // measured from the place where it dies.
        b->stopAllActions();
        b->setPosition(wreck);
        for (int i = 0; i < 400; ++i) b->update(kFrame, nullptr);
        b->hurt(5000.0f);
        ASSERT_FALSE(b->alive());
        auto& items = ControllerManager::getInstance()->m_ItemController.m_Items;
        // Waiting frame by frame makes the 0.3 s below count from the drop itself. The cap of 400
        // frames, 6.67 s, ends the wait if nothing drops.
        int waited = 0;
        while (items.empty() && waited++ < 400) frames(1);
        ASSERT_EQ(items.size(), 10u);
        run(0.3f);
        for (sky::Node* item : items) {
            const sky::Vec2 off = item->getPosition() - wreck;
            EXPECT_GE(off.x, -150.0f);
            EXPECT_LE(off.x, 300.0f);
            EXPECT_GE(off.y, -40.0f);
            EXPECT_LE(off.y, 360.0f);
        }
        // Items left here would end the next pass's wait at once, before its own boss had dropped
        // anything.
        ControllerManager::getInstance()->m_ItemController.clear();
    }
}

// With two bosses in the air, the one that dies gives up the boss slot only if it holds it, and
// the other live one takes it: no nuke hurts it and its bar stays up.
TEST_F(BossTest, TheDeathOfOneOfTwoBossesLeavesTheOtherRegistered) {
    writeTables(defaultPlanes(), {{5, 100.0}});  // a nuke that would hurt
    reloadData();
    for (const bool firstDiesFirst : {true, false}) {
        SCOPED_TRACE(firstDiesFirst ? "the first boss dies first" : "the second boss dies first");
        Boss* first = boss();
        sky::RefPtr<Boss> keepFirst(first);
        run(1.0f);
        Boss* second = boss();
        sky::RefPtr<Boss> keepSecond(second);
        ASSERT_NE(first, second);
        ASSERT_EQ(data_->m_Boss, second);
        // Both bosses must outlast their invulnerability, because each takes a fatal hit below.
        for (int i = 0; i < 400; ++i) {
            first->update(kFrame, nullptr);
            second->update(kFrame, nullptr);
        }
        Boss* dies = firstDiesFirst ? first : second;
        Boss* lives = firstDiesFirst ? second : first;
        dies->hurt(5000.0f);
        ASSERT_FALSE(dies->alive());
        EXPECT_EQ(data_->m_Boss, lives);
        const int hp = lives->getHP();
        ControllerManager::getInstance()->UseHeDan(false);
        EXPECT_EQ(lives->getHP(), hp) << "no nuke while a boss is present";
        lives->hurt(5000.0f);
        EXPECT_EQ(data_->m_Boss, nullptr);
        // Lets both death sequences finish before the next pass spawns two more bosses.
        run(3.5f);
        ControllerManager::getInstance()->m_ItemController.clear();
    }
}

}  // namespace

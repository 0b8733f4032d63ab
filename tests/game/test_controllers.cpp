/*
 * Checks how the battle controllers create, list, recycle and remove bullets, enemies and pickups.
 * The spawn functions need a layer: they put the new object on it and in a list, which is enemies
 * for craft in play and showCaseEnemies for craft still making their entrance. A bullet is flagged
 * first and leaves its list at ClearDieBullet; an erased craft goes into the pool of its kind,
 * from where the next spawn takes it back. The lists outlive a single case, so loops that depend
 * on their content clear them.
 */
#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/TreeDump.h"
#include "test_battle_fixture.h"

// Pools, lists and culling of the controllers.
using ControllersTest = BattleTest;

TEST_F(ControllersTest, SpawnBulletMakesOnlyTheTwoShotKinds) {
    struct Case {
        int kind;
        bool made;
        int type;
        int owner;
    };
    // Kinds 0 and 2 are the two shots and differ in owner; their neighbours 1 and 3, a negative
    // number and 8 must yield null and leave the list alone.
    const Case cases[] = {{0, true, Kind_PlayerShot, Kind_PlayerSide},
                          {2, true, Kind_EnemyShot, Kind_EnemySide},
                          {1, false, 0, 0},
                          {3, false, 0, 0},
                          {-1, false, 0, 0},
                          {8, false, 0, 0}};
    for (const Case& c : cases) {
        // Bullets of earlier cases stay listed, so the growth is measured and not the size.
        const size_t before = BulletController::bullets.size();
        Bullet* bullet =
            BulletController::spawnBullet(c.kind, sky::Vec2{10.0f, 20.0f}, sky::Vec2{0.0f, 5.0f});
        EXPECT_EQ(bullet != nullptr, c.made) << "kind " << c.kind;
        EXPECT_EQ(BulletController::bullets.size(), before + (c.made ? 1 : 0)) << "kind " << c.kind;
        if (!bullet) continue;
        EXPECT_EQ(bullet->getType(), c.type);
        EXPECT_EQ(bullet->getOwner(), c.owner);
        EXPECT_EQ(bullet->getParent(), layer_);
        EXPECT_EQ(bullet->getLocalZOrder(), 1);
        EXPECT_EQ(bullet->getPosition(), (sky::Vec2{10.0f, 20.0f}));
        EXPECT_EQ(bullet->getVector(), (sky::Vec2{0.0f, 5.0f}));
    }
}

TEST_F(ControllersTest, ASpawnErrorNamesTheSourceFileAloneWithItsFixedLine) {
    // With the controllers reset there is no layer, so each of the three calls below fails and
    // logs its error although the kinds are valid.
    BulletController::reset();
    EnemyController::reset();
    BulletController::spawnBullet(Kind_PlayerShot, {}, {});
    EnemyController::spawnEnemy(Kind_Fodder);
    EnemyController::showCaseEnemy(Kind_Fodder);
    // Whole lines are compared, so a directory before the file name or a different number at the
    // end would fail.
    for (const char* line : {"E/skyrend: GameControllers.cpp function:spawnBullet line:75",
                             "E/skyrend: GameControllers.cpp function:spawnEnemy line:233",
                             "E/skyrend: GameControllers.cpp function:showCaseEnemy line:246"})
        EXPECT_EQ(std::count(logLines().begin(), logLines().end(), line), 1) << line;
}

TEST_F(ControllersTest, SpawningWithoutALayerLogsAndAddsNothing) {
    BulletController::reset();
    EnemyController::reset();
    EXPECT_EQ(BulletController::spawnBullet(0, {}, {}), nullptr);
    EXPECT_EQ(EnemyController::spawnEnemy(Kind_Fodder), nullptr);
    EXPECT_EQ(EnemyController::showCaseEnemy(Kind_BigDude), nullptr);
    EXPECT_TRUE(BulletController::bullets.empty());
    EXPECT_TRUE(EnemyController::enemies.empty());
    EXPECT_TRUE(EnemyController::showCaseEnemies.empty());
    EXPECT_TRUE(countLogLines("function:spawnEnemy line:233") > 0);
    EXPECT_TRUE(countLogLines("function:showCaseEnemy line:246") > 0);
    EXPECT_TRUE(countLogLines("function:spawnBullet line:") > 0);
    // After a battle's end nothing is added to its layer any more.
    ControllerManager::getInstance()->reset();
    // The RefPtr holds the item through the refusal, so its parent can still be read below.
    sky::RefPtr<ItemGold> item(ItemGold::create());
    EXPECT_FALSE(ControllerManager::getInstance()->m_ItemController.AddItem(item.get()));
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(ControllerManager::getInstance()->AddArmtureOnAir(player_, "30032"), nullptr);
}

TEST_F(ControllersTest, ARecycledCraftComesBackAsTheSameObject) {
    for (int kind : {Kind_Fodder, Kind_FodderLeader, Kind_BigDude, Kind_Boss}) {
        AirCraft* first = enemyAt(kind, sky::Vec2{0.0f, 100.0f});
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getType(), kind);
        EnemyController::erase(static_cast<int>(EnemyController::enemies.getIndex(first)), false);
        EXPECT_EQ(first->getParent(), nullptr);
        sky::RefVector<AirCraft>* pools[] = {&EnemyController::_fodderPool, &EnemyController::_fodderLPool,
                                             &EnemyController::_bigDudePool, &EnemyController::_bossPool};
        // The index works as long as the four kinds are numbered in a row in the order of the
        // table above: Kind_Fodder gives 0 and the second kind 1.
        sky::RefVector<AirCraft>& pool = *pools[kind - Kind_Fodder];
        const size_t pooled = pool.size();
        ASSERT_TRUE(pool.contains(first));
        frames(2);  // the autorelease pool drains; only the pool's reference keeps the craft
        AirCraft* again = EnemyController::spawnEnemy(kind);
        EXPECT_EQ(again, first) << "kind " << kind;
        EXPECT_EQ(pool.size(), pooled - 1);
        EXPECT_TRUE(again->alive());
        EXPECT_EQ(again->getParent(), layer_);
    }
    // Numbers that are no craft kind give null and not some default craft.
    EXPECT_EQ(EnemyController::createOrGet(4), nullptr);
    EXPECT_EQ(EnemyController::createOrGet(9), nullptr);
}

TEST_F(ControllersTest, ClearRecyclesLiveEnemiesAndLeavesEntrancesListed) {
    AirCraft* a = enemyAt(Kind_Fodder, {0.0f, 100.0f});
    AirCraft* b = enemyAt(Kind_FodderLeader, {50.0f, 100.0f});
    // This craft is listed in showCaseEnemies and not in enemies, so the clear below must neither
    // pool it nor take it off the layer.
    AirCraft* entering = EnemyController::showCaseEnemy(Kind_BigDude);
    ASSERT_NE(entering, nullptr);
    EnemyController::clear();
    EXPECT_TRUE(EnemyController::enemies.empty());
    EXPECT_TRUE(EnemyController::_fodderPool.contains(a));
    EXPECT_TRUE(EnemyController::_fodderLPool.contains(b));
    EXPECT_TRUE(EnemyController::showCaseEnemies.contains(entering));
    EXPECT_FALSE(EnemyController::_bigDudePool.contains(entering));
    EXPECT_EQ(entering->getParent(), layer_);
    // Clearing an empty list, and erasing out of range, are harmless.
    EnemyController::clear();
    EnemyController::erase(0, false);
    EnemyController::erase(-1, false);
    EXPECT_TRUE(EnemyController::enemies.empty());
}

TEST_F(ControllersTest, AFlaggedBulletStaysListedUntilClearDieBullet) {
    Bullet* keep = bulletAt(2, {0.0f, 300.0f});
    Bullet* gone = bulletAt(2, {0.0f, 310.0f});
    Bullet* alsoGone = bulletAt(0, {0.0f, 320.0f});
    // Raising the flag is just a mark: the bullet keeps its place in the list and on the layer
    // until the clearing.
    gone->setNeedDestory(true);
    alsoGone->setNeedDestory(true);
    EXPECT_EQ(BulletController::bullets.size(), 3u);
    EXPECT_EQ(gone->getParent(), layer_);
    BulletController::ClearDieBullet();
    ASSERT_EQ(BulletController::bullets.size(), 1u);
    EXPECT_EQ(BulletController::bullets.at(0), keep);
}

TEST_F(ControllersTest, ClearingByThePassRecordStillMeetsFlagsChangedSinceTheRecord) {
    // The pass hands over where the flagged bullets stand; a flag raised after that (by
    // anything but the pass) makes the clearing read the whole list, and one lowered keeps its
    // bullet.
    struct Case {
        const char* what;
        bool raiseAnother;
        std::vector<int> left;  // x of the bullets still listed
    };
    // Bullets 0 and 1 are recorded and 1 is lowered again, so in the first row just 0 goes. In the
    // second row 2 is flagged after the record and must go as well, leaving 1 and 3.
    const Case cases[] = {{"the record holds every flag", false, {1, 2, 3}},
                          {"a flag raised after the record", true, {1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletController::clear();
        std::vector<Bullet*> made;
        // The x of each bullet is its index, which lets the surviving list be read as indices at
        // the end.
        for (int x = 0; x < 4; ++x) made.push_back(bulletAt(0, {static_cast<float>(x), 300.0f}));
        made[0]->setNeedDestory(true);
        made[1]->setNeedDestory(true);
        // Read after the two recorded flags and before the later one, so the clearing can tell
        // that a flag was raised since.
        const uint64_t raised = Bullet::flagsRaised();
        const std::vector<BulletController::Flagged> record{{0, made[0]}, {1, made[1]}};
        made[1]->setNeedDestory(false);
        if (c.raiseAnother) made[2]->setNeedDestory(true);
        BulletController::ClearDieBullet(record, raised);
        std::vector<int> left;
        for (Bullet* b : BulletController::bullets) left.push_back(static_cast<int>(b->getPositionX()));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(made[0]->getParent(), nullptr);
    }
}

TEST_F(ControllersTest, PickupsAreCulledOnlyBeyondTheEnemyRectangle) {
    struct Case {
        sky::Vec2 at;
        bool stays;
    };
    // Each edge is bracketed within half a unit: x of 480 stays and 480.5 goes, y of 1057 stays
    // and 1057.5 goes. The other coordinate is 0, so one edge is tested at a time.
    const Case cases[] = {
        {{480.0f, 0.0f}, true},  {{-480.0f, 0.0f}, true},  {{0.0f, 1057.0f}, true},  {{0.0f, -436.0f}, true},
        {{480.5f, 0.0f}, false}, {{-480.5f, 0.0f}, false}, {{0.0f, 1057.5f}, false}, {{0.0f, -436.5f}, false},
    };
    BaseController& items = ControllerManager::getInstance()->m_ItemController;
    for (const Case& c : cases) {
        // Held here so that a culled item can still be asked for its parent after the controller
        // has let go of it.
        sky::RefPtr<ItemGold> item(pickupAt(DropGold, 1, c.at, 10.0f));
        items.update(kFrame, player_);
        EXPECT_EQ(items.m_Items.contains(item.get()), c.stays) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(item->getParent() != nullptr, c.stays);
        items.clear();
    }
}

TEST_F(ControllersTest, DistanceDropsTheFractionEveryFrame) {
    struct Case {
        double speed;
        bool sprint;
        int after60;
    };
    // 30 x 1/60 = 0.5 a frame: truncated away; with a sprint 2.5 a frame: 2 kept each frame.
    const Case cases[] = {{30.0, false, 0}, {30.0, true, 120}, {120.0, false, 120}};
    // At speed 120 nothing is lost: 2 a frame makes 120 after 60 frames. The sprint at 2.5 a frame
    // also ends at 120, where keeping the fractions would give 150.
    for (const Case& c : cases) {
        reconfigure({{3, c.speed}});
        data_->m_CurDistance = 0;
        data_->m_IsChongCi = c.sprint;
        data_->m_ChongCiTime = c.sprint ? 100.0f : 0.0f;
        for (int i = 0; i < 60; ++i) ControllerManager::getInstance()->update(kFrame, player_);
        EXPECT_EQ(data_->m_CurDistance, c.after60) << c.speed << (c.sprint ? " sprint" : "");
        data_->m_IsChongCi = false;
        data_->m_ChongCiTime = 0.0f;
    }
}

// A player's shot cleared from play is fired again, and then reads as a new shot would, down to
// its scene description; one that something else still holds is not.
TEST_F(ControllersTest, AClearedPlayerShotIsFiredAgainAsANewOne) {
    // The description is built and copied with the document's own allocator, so it lives as long
    // as the document and can be compared after the node has changed.
    auto describe = [](const sky::Node* node, rapidjson::Document& doc) {
        doc.CopyFrom(sky::describeNode(*node, doc.GetAllocator()), doc.GetAllocator());
    };
    Bullet* first = bulletAt(Kind_PlayerShot, {10.0f, 20.0f}, {0.0f, 5.0f});
    ASSERT_NE(first, nullptr);
    rapidjson::Document fresh;
    describe(first, fresh);
    // Traces that the reuse has to wipe: the changed damage and position must not show in the next
    // shot.
    first->setDamage(7);
    first->setPosition(sky::Vec2{30.0f, 40.0f});
    first->setNeedDestory(true);
    BulletController::ClearDieBullet();
    EXPECT_EQ(first->getParent(), nullptr);
    // Without this the autorelease pool would still be a holder, and a shot that something else
    // holds is not fired again.
    sky::AutoreleasePool::getInstance().clear();  // only the kept list holds it now

    Bullet* again = bulletAt(Kind_PlayerShot, {10.0f, 20.0f}, {0.0f, 5.0f});
    ASSERT_EQ(again, first);
    rapidjson::Document reused;
    describe(again, reused);
    EXPECT_TRUE(reused == fresh);
    EXPECT_EQ(again->getDamage(), 100);
    EXPECT_EQ(again->getRadius(), 60.0f);
    EXPECT_EQ(again->getOwner(), Kind_PlayerSide);
    EXPECT_EQ(again->getType(), Kind_PlayerShot);
    EXPECT_FALSE(again->getNeedDestory());
    EXPECT_EQ(again->getParent(), layer_);

    // This reference is what must keep the shot from being fired again, since the autorelease pool
    // is emptied before the next one.
    sky::RefPtr<Bullet> held(again);
    again->setNeedDestory(true);
    BulletController::ClearDieBullet();
    sky::AutoreleasePool::getInstance().clear();
    EXPECT_NE(bulletAt(Kind_PlayerShot, {10.0f, 20.0f}), again);
}

// The pass skips the craft scan for a shot wholly above or below the heights the craft span: a
// shot just inside reach of the lowest or highest craft (radii 60 and 30) must still hit, and
// the span is the one of this frame's craft.
TEST_F(ControllersTest, AShotAtTheEdgeOfTheCraftsSpanStillHits) {
    struct Case {
        std::vector<sky::Vec2> craft;
        sky::Vec2 shot;
        bool hit;
    };
    const std::vector<sky::Vec2> pair{{0.0f, 100.0f}, {200.0f, 400.0f}};
    // The radii add up to 90. Below the craft at height 100 the reach ends at 10: a shot at 10.01
    // is 89.99 away and hits, one at 10 is exactly 90 away and misses. On top the edge is 400 + 90
    // = 490. The shot at height 250 is inside the span but about 180 from both craft. The rows
    // with one craft at -300 would fail if the pair's span were still in use.
    const Case cases[] = {
        {pair, {0.0f, 10.01f}, true},
        {pair, {0.0f, 10.0f}, false},
        {pair, {200.0f, 489.99f}, true},
        {pair, {200.0f, 490.0f}, false},
        {pair, {100.0f, 250.0f}, false},
        {{{0.0f, -300.0f}}, {0.0f, -389.99f}, true},
        {{{0.0f, -300.0f}}, {0.0f, -210.01f}, true},
        {{}, {0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        for (sky::Vec2 at : c.craft) enemyAt(Kind_Fodder, at);
        Bullet* shot = bulletAt(Kind_PlayerShot, c.shot);
        frames(1);
        EXPECT_EQ(BulletController::bullets.contains(shot), !c.hit) << c.shot.x << ", " << c.shot.y;
        // Both lists are emptied so that the next row's span is made by its own craft alone.
        BulletController::clear();
        EnemyController::clear();
    }
}

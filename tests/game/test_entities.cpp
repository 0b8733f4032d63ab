/*
 * Checks the rules that craft and pickups share: speed and heading arithmetic, hit points and the
 * health bar, stage scaling, and what a kill drops. The speed and heading tests need no scene; the
 * others place entities by hand in the field of EntityTest, with the controllers bound to it.
 * Results are read back from the entity, the item controller, the recorded sounds or the score in
 * data_. Table values are read when the profile object is made, so a test that needs other values
 * must write the tables and reload before it creates its craft.
 */
#include <vector>

#include "Fodder.h"
#include "ItemGold.h"
#include "Velocity.h"
#include "test_entities_fixture.h"

namespace {

TEST(VelocityTest, AcceleratesFromItsBaseAndResets) {
    Velocity v(60.0f, 5.0f);
    // Each call adds acceleration times time to the speed: 5 + 60 * 0.5 = 35. Without an argument
    // a full 60 is added, giving 95.
    EXPECT_FLOAT_EQ(v.calculator(0.5f), 35.0f);
    EXPECT_FLOAT_EQ(v.calculator(), 95.0f);
    // Only the speed is cleared and the acceleration stays. reset() then goes back to the starting
    // speed of 5, not to zero.
    v.bZero();
    EXPECT_FLOAT_EQ(v.getSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(v.getAccel(), 60.0f);
    v.reset();
    EXPECT_FLOAT_EQ(v.getSpeed(), 5.0f);
}

struct ForwardCase {
    // Degrees clockwise from straight up, so the step is (sin, cos) times the distance.
    float rotation;
    float dist;
    // Subtracted from the heading before the move: a turn of 90 from 0 gives -90, and 10 units
    // then lead to (-10, 0).
    float turn;
    sky::Vec2 expected;
    float rotationAfter;
};

class ForwardTest : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardTest, MovesAlongTheClockwiseHeading) {
    const ForwardCase& c = GetParam();
    struct Probe : GameEntity {};
    sky::RefPtr<Probe> f(new Probe());
    // Drops the reference that came with new, which leaves the RefPtr as the only owner.
    f->release();
    f->setRotation(c.rotation);
    // A zero turn takes the one-argument call, so the cases cover both ways to call forward().
    if (c.turn != 0.0f)
        f->forward(c.dist, c.turn);
    else
        f->forward(c.dist);
    EXPECT_NEAR(f->getPositionX(), c.expected.x, 1e-4f);
    EXPECT_NEAR(f->getPositionY(), c.expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(f->getRotation(), c.rotationAfter);
}

INSTANTIATE_TEST_SUITE_P(Headings, ForwardTest,
                         ::testing::Values(ForwardCase{0, 10, 0, {0, 10}, 0},        // straight up
                                           ForwardCase{90, 10, 0, {10, 0}, 90},      // right
                                           ForwardCase{180, 10, 0, {0, -10}, 180},   // down
                                           ForwardCase{0, 10, 90, {-10, 0}, -90}));  // turn, then left

class AirCraftTest : public EntityTest {
protected:
    Fodder* fodder() {
        Fodder* f = Fodder::create();
        return f ? addToField(f) : nullptr;
    }
    std::vector<ItemGold*> items() const {
        std::vector<ItemGold*> out;
        // An entry of another type is kept as null, so the size still matches the controller's
        // list and callers can check each pointer.
        for (sky::Node* n : ControllerManager::getInstance()->m_ItemController.m_Items)
            out.push_back(dynamic_cast<ItemGold*>(n));
        return out;
    }
};

TEST_F(AirCraftTest, ModelTextureSetsTheRadiusOnlyForSprites) {
    Fodder* f = fodder();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->SetModelTexture("role/10025.png"));
    // Half the picture's width of 90; its height of 60 plays no part.
    EXPECT_FLOAT_EQ(f->getRadius(), 45.0f);

    // A plain node as the model: nothing changes.
    struct Bare : GameEntity {
        void useNodeModel() {
            _model = sky::Node::create();
            addChild(_model);
            _radius = 7.0f;
        }
    };
    sky::RefPtr<Bare> bare(new Bare());
    bare->release();
    bare->useNodeModel();
    EXPECT_FALSE(bare->SetModelTexture("role/10025.png"));
    EXPECT_FLOAT_EQ(bare->getRadius(), 7.0f);
}

TEST_F(AirCraftTest, HurtTruncatesKillsOnceAndHidesTheBar) {
    Fodder* f = fodder();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->getHP(), 10);
    EXPECT_FALSE(f->getHPBar()->isVisible()) << "full health shows no bar";

    EXPECT_TRUE(f->hurt(0.5f));
    EXPECT_EQ(f->getHP(), 9) << "10 - 0.5 truncates toward zero";
    EXPECT_TRUE(f->getHPBar()->isVisible());
    EXPECT_EQ(effectCount("hit.mp3"), 1);

    // Exactly the 9 points that are left, so reaching zero must already count as death.
    EXPECT_TRUE(f->hurt(9.0f));
    EXPECT_FALSE(f->alive());
    EXPECT_FALSE(f->getHPBar()->isVisible());
    EXPECT_FALSE(f->getHPBarBack()->isVisible());
    EXPECT_EQ(data_->m_CurScore, 10);
    EXPECT_EQ(effectCount("explodeEffect.mp3"), 1);

    // A destroyed craft dies once per life.
    EXPECT_FALSE(f->hurt(5.0f));
    EXPECT_EQ(data_->m_CurScore, 10);
    EXPECT_EQ(f->getHP(), 0);
}

TEST_F(AirCraftTest, DeathPostsUpdateScore) {
    // Has to exist before the kill, because it counts only the posts made while it lives.
    NoticeCounter scores("UpdateScore");
    Fodder* f = fodder();
    f->hurt(100.0f);
    EXPECT_EQ(scores.seen(), 1);
}

struct BarCase {
    int hp;
    int hpMax;
    bool visible;
    float percent;  // checked only when visible
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class HealthBarTest : public AirCraftTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarTest, ShowsWhileDamagedAndAlive) {
    const BarCase& c = GetParam();
    Fodder* f = fodder();
    f->setHPMax(c.hpMax);
    f->setHP(c.hp);
    // The bar is refreshed explicitly once both values are in place, so it is judged on the final
    // pair.
    f->UpdateUI();
    EXPECT_EQ(f->getHPBar()->isVisible(), c.visible);
    EXPECT_EQ(f->getHPBarBack()->isVisible(), c.visible);
    if (c.visible) {
        EXPECT_FLOAT_EQ(f->getHPBar()->getPercentage(), c.percent);
    }
}

// Percentages are cut to whole numbers: 1 of 3 gives 33, and 2000000000 of 2100000000 gives 95
// from 95.2.
INSTANTIATE_TEST_SUITE_P(Cases, HealthBarTest,
                         ::testing::Values(BarCase{3, 3, false, 0}, BarCase{1, 3, true, 33},
                                           BarCase{0, 3, false, 0}, BarCase{-4, 3, false, 0},
                                           // a row without "HP": no division by zero
                                           BarCase{5, 0, false, 0}, BarCase{5, -2, false, 0},
                                           // hp * 100 would overflow 32 bits
                                           BarCase{2000000000, 2100000000, true, 95}));

TEST_F(AirCraftTest, StageScalesHitPointsAndAttack) {
    Fodder* f = fodder();
    EXPECT_EQ(f->getHP(), 10);
    EXPECT_EQ(f->getData().Attack, 5);
    data_->m_CurLevel = 2;  // factor 2 * 0.5 + 1
    // The stage factor is applied while the row is loaded, so the level has to be set before this
    // call: 10 * 2 = 20 hit points and 5 * 2 = 10 attack.
    f->loadData();
    EXPECT_EQ(f->getHP(), 20);
    EXPECT_EQ(f->getHPMax(), 20);
    EXPECT_EQ(f->getData().Attack, 10);
}

TEST_F(AirCraftTest, DropValuesTruncateTheTableValueFirst) {
    Fodder* f = fodder();
    data_->m_CurLevel = 1;  // drop factor 1.5
    f->setPosition(30.0f, 40.0f);
    f->DropItem(DropGold, 2);
    f->DropItem(DropGlass, 1);
    const auto dropped = items();
    ASSERT_EQ(dropped.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dropped[i]->getItemType(), DropGold);
        // int(2.9) is 2 and 2 * 1.5 = 3, whereas 2.9 * 1.5 = 4.35 would leave 4. The coins settle
        // the order of the steps, since the glass below comes to 6 either way.
        EXPECT_EQ(dropped[i]->getValue(), 3) << "int(2.9) * 1.5, not 2.9 * 1.5";
        EXPECT_EQ(dropped[i]->getParent(), field_);
    }
    EXPECT_EQ(dropped[2]->getValue(), 6);  // int(4.5) * 1.5
}

TEST_F(AirCraftTest, NothingDropsForZeroCountsOrUnknownTypes) {
    Fodder* f = fodder();
    f->DropItem(DropGold, 0);
    // The unknown types ask for three items, so an empty list must come from the type and not from
    // the count.
    f->DropItem(static_cast<EDropItemType>(6), 3);
    f->DropItem(static_cast<EDropItemType>(-1), 3);
    EXPECT_TRUE(items().empty());
}

// Each kill yields 1-3 coins and at most one glass; a power-up chance of 100 makes that
// power-up drop on every kill outside a sprint.
struct KillDropCase {
    const char* name;
    // Config element that holds the drop chance of this power-up in percent.
    unsigned chanceId;
    EDropItemType powerUp;
    bool sprint;
};

class KillDropTest : public AirCraftTest, public ::testing::WithParamInterface<KillDropCase> {};

TEST_P(KillDropTest, ScattersCoinsGlassAndOnePowerUp) {
    const KillDropCase& c = GetParam();
    writeTables(defaultPlanes(), {{c.chanceId, 100.0}});
    // The reload replaces the profile object, so the sprint flag must be set on the new one that
    // it returns.
    reloadData()->m_IsChongCi = c.sprint;
    // Drop counts vary from kill to kill, so the limits are checked over 20 kills, each starting
    // from an empty item list.
    for (int kill = 0; kill < 20; ++kill) {
        ControllerManager::getInstance()->m_ItemController.clear();
        Fodder* f = fodder();
        f->hurt(1000.0f);
        int coins = 0, glass = 0, powerUps = 0;
        for (ItemGold* item : items()) {
            ASSERT_NE(item, nullptr);
            if (item->getItemType() == DropGold)
                ++coins;
            else if (item->getItemType() == DropGlass)
                ++glass;
            else {
                ++powerUps;
                EXPECT_EQ(item->getItemType(), c.powerUp);
                EXPECT_EQ(item->getValue(), 0);
            }
        }
        EXPECT_EQ(powerUps, c.sprint ? 0 : 1);
        EXPECT_LE(glass, 1);
        // The limits hold for the sum: coins and glass together make 1 to 3 pieces, so a kill that
        // gives a glass may leave 0 to 2 coins.
        EXPECT_GE(coins, 1 - glass);
        EXPECT_LE(coins, 3 - glass);
        f->removeFromParent();
    }
}

// The last case repeats the nuke chance of 100 with the sprint on, so the sprint alone accounts
// for the missing power-up.
INSTANTIATE_TEST_SUITE_P(Chances, KillDropTest,
                         ::testing::Values(KillDropCase{"nuke", 47, DropHeDan, false},
                                           KillDropCase{"sprint", 46, DropChongCi, false},
                                           KillDropCase{"magnet", 48, DropXiTieShi, false},
                                           KillDropCase{"double", 49, DropDoubleAttack, false},
                                           KillDropCase{"nuke_while_sprinting", 47, DropHeDan, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ItemGoldTest : public EntityTest {};

TEST_F(ItemGoldTest, PopsUpAndSidewaysThenGrowsToItsScale) {
    struct Case {
        EDropItemType type;
        float scale;
        bool spins;
        size_t children;  // look, plus the armature for power-ups when it exists
    };
    for (const Case& c : {Case{DropGold, 0.7f, false, 1}, Case{DropGlass, 1.0f, true, 1},
                          Case{DropHeDan, 1.0f, false, 1}, Case{DropDoubleAttack, 1.0f, false, 1}}) {
        std::vector<ItemGold*> items;
        // The landing spot varies, so ten items of each type are checked against the limits.
        for (int i = 0; i < 10; ++i) {
            ItemGold* item = addToField(ItemGold::create());
            item->setPosition(0.0f, 0.0f);
            ASSERT_TRUE(item->SetInfo(c.type, 7));
            EXPECT_FLOAT_EQ(item->getScale(), 0.2f);
            EXPECT_FLOAT_EQ(item->getCollectDelay(), 0.3f);
            // A lower bound, because a power-up may carry an armature besides its look.
            EXPECT_GE(item->getChildrenCount(), c.children);
            items.push_back(item);
        }
        // 21 frames, just past the 0.3 s pop, so scale and position have settled.
        run(0.35f);
        for (ItemGold* item : items) {
            EXPECT_FLOAT_EQ(item->getScale(), c.scale) << c.type;
            EXPECT_GE(item->getPositionX(), -100.0f);
            EXPECT_LT(item->getPositionX(), 100.0f);
            EXPECT_GE(item->getPositionY(), 10.0f);
            EXPECT_LT(item->getPositionY(), 210.0f);
            // The pop is over by now, so an action still running is the lasting spin, which the
            // glass alone has.
            EXPECT_EQ(item->getNumberOfRunningActions() > 0, c.spins) << c.type;
            EXPECT_EQ(item->getValue(), 7);
            item->removeFromParent();
        }
    }
}

TEST_F(ItemGoldTest, UnknownTypeGetsNoLook) {
    ItemGold* item = addToField(ItemGold::create());
    EXPECT_FALSE(item->SetInfo(static_cast<EDropItemType>(7), 5));
    // The type is stored even though the call fails, so a caller has to go by the return value and
    // not by getItemType().
    EXPECT_EQ(item->getItemType(), 7);
    EXPECT_EQ(item->getChildrenCount(), 0u);
}

}  // namespace

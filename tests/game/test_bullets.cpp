/*
 * Checks the values bullets are created with, such as side, damage, radius and picture. An enemy
 * shot has one set of defaults, while a player bullet picks its picture from the plane and level
 * in data_, so those are set before create().
 */
#include "Bullet.h"
#include "test_entities_fixture.h"

namespace {

class BulletTest : public EntityTest {};

TEST_F(BulletTest, EnemyShotDefaults) {
    for (int i = 0; i < 10; ++i) {
        Bullet* b = Bullet::create();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getType(), Kind_EnemyShot);
        EXPECT_EQ(b->getOwner(), Kind_EnemySide);
        EXPECT_EQ(b->getDamage(), 10);
        EXPECT_FALSE(b->getNeedDestory());
        EXPECT_FLOAT_EQ(b->getRadius(), 6.0f) << "half of a 12-wide bullet/3002n.png";
        // The half turn sits on the model, while setRotation and reset below act on the bullet
        // itself, so the two angles are separate.
        EXPECT_FLOAT_EQ(b->getModel()->getRotation(), 180.0f);
        b->setRotation(33.0f);
        b->reset();
        EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
    }
}

struct LookCase {
    int plane;
    int boughtLevel;
    float modelWidth;  // which picture was picked
};

class PlayerBulletLookTest : public BulletTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(PlayerBulletLookTest, LookFollowsPlaneAndLevelRadiusStays60) {
    const LookCase& c = GetParam();
    data_->m_PlayerPlaneIndex = c.plane;
    data_->m_BulletLv = c.boughtLevel;
    PlayerBullet* b = PlayerBullet::create();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->getModel()->getContentSize().width, c.modelWidth);
    // The hit radius does not follow the picture, which is 10 or 22 wide here.
    EXPECT_FLOAT_EQ(b->getRadius(), 60.0f);
    EXPECT_EQ(b->getType(), Kind_PlayerShot);
    EXPECT_EQ(b->getOwner(), Kind_PlayerSide);
    EXPECT_EQ(b->getDamage(), 100);
}

// bullet/30011_01.png is 10 wide and bullet/30012_10.png 22 wide in the fixture.
INSTANTIATE_TEST_SUITE_P(Looks, PlayerBulletLookTest,
                         ::testing::Values(LookCase{0, 0, 10.0f}, LookCase{1, 25, 22.0f}));

}  // namespace

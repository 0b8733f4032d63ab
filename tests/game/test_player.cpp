/*
 * Checks the player craft on an entity field: its setup, dragging, banking, firing, death and what
 * remains of it after it leaves the scene. Tests create the craft with makePlayer(), after which
 * it is registered as m_Player, and then drive it directly through shoot() and hurt() or through
 * simulated touches and timed frames. The bullet list and GameLayer::isDie are static and shared,
 * so tests that count shots clear the list first.
 */
#include <cmath>
#include <vector>

#include "Bullet.h"
#include "Player.h"
#include "test_entities_fixture.h"

namespace {

class PlayerTest : public EntityTest {
protected:
    Player* makePlayer() {
        Player* p = Player::create();
        if (p) addToField(p, 5);
        return p;
    }
    // One move by `delta`, in screen coordinates, through the engine's input path.
    void dragBy(sky::Vec2 from, sky::Vec2 delta) {
        // The finger is lifted where the move ended, so the release adds no distance of its own.
        touchDown(from);
        touchMove(from + delta);
        touchUp(from + delta);
    }
    size_t playerBullets() const {
        size_t n = 0;
        // The comparison adds 0 or 1, so shots with any other owner are left out of the count.
        for (Bullet* b : BulletController::bullets) n += b->getOwner() == Kind_PlayerSide;
        return n;
    }
};

TEST_F(PlayerTest, InitSetsTheBattleUp) {
    data_->m_PlayerPlaneIndex = 1;
    Player* p = makePlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(data_->m_Player, p);
    EXPECT_EQ(data_->m_GameState, GameState_Fight);
    EXPECT_FLOAT_EQ(p->getRadius(), 35.0f) << "half the width of role/10012.png";
    EXPECT_FLOAT_EQ(p->getProtectTime(), 3.0f);
    EXPECT_EQ(p->getHP(), 1);
    EXPECT_EQ(p->getType(), 0);
    EXPECT_TRUE(p->alive());
    ASSERT_NE(p->getMagnetRing(), nullptr);
    EXPECT_FALSE(p->getMagnetRing()->isVisible());
    // A craft may come without a sprint armature, so its visibility is checked only when there is
    // one; the magnet ring is required.
    if (p->getSprintArmature()) {
        EXPECT_FALSE(p->getSprintArmature()->isVisible());
    }
}

// The level that counts is the bought one, cut to the plane's cap. Plane 0 with 25 bought uses 19,
// so 100 * (4.75 + 1) = 575; plane 1 with 40 bought uses 29, which gives 825; plane 2 with 25
// stays under its cap and gives 725.
struct DamageCase {
    int plane;
    int boughtLevel;
    int expectedAttack;  // 100 * (level * 0.25 + 1)
};

class PlayerDamageTest : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerDamageTest, BulletLevelIsCappedPerPlane) {
    const DamageCase& c = GetParam();
    data_->m_PlayerPlaneIndex = c.plane;
    data_->m_BulletLv = c.boughtLevel;
    Player* p = makePlayer();
    EXPECT_EQ(p->getData().Attack, c.expectedAttack);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerDamageTest,
                         ::testing::Values(DamageCase{0, 0, 100}, DamageCase{0, 25, 575},     // cap 19
                                           DamageCase{2, 25, 725}, DamageCase{1, 40, 825}));  // cap 29

// The box reaches 240 to either side and 376 up and down. From x = 200 a drag of 100 would give
// 300 and is cut to 240. The lost 60 is not remembered, so 10 back gives 230 at once.
TEST_F(PlayerTest, DragFollowsTheFingerInsideTheBox) {
    Player* p = makePlayer();
    p->setPosition(200.0f, 0.0f);
    const sky::Vec2 screen{500.0f, 480.0f};
    dragBy(screen, {100.0f, 0.0f});
    EXPECT_FLOAT_EQ(p->getPositionX(), 240.0f) << "stops at the box edge";
    dragBy(screen, {-10.0f, 0.0f});
    EXPECT_FLOAT_EQ(p->getPositionX(), 230.0f) << "no dead zone on the way back";
    dragBy(screen, {0.0f, -900.0f});
    EXPECT_FLOAT_EQ(p->getPositionY(), -376.0f);
    dragBy(screen, {-900.0f, 900.0f});
    EXPECT_FLOAT_EQ(p->getPositionX(), -240.0f);
    EXPECT_FLOAT_EQ(p->getPositionY(), 376.0f);

    // The craft stands at the left edge here, so a move of 50 to the right would fit in the box;
    // only isDie holds it at -240.
    GameLayer::isDie = true;
    dragBy(screen, {50.0f, 0.0f});
    EXPECT_FLOAT_EQ(p->getPositionX(), -240.0f) << "a dead player does not move";
}

TEST_F(PlayerTest, BankFollowsHorizontalDragsAndRelaxes) {
    Player* p = makePlayer();
    // The relaxing happens in update(), so without this the 60 frames below would leave the angle
    // where the drag put it. The next test does not schedule it, and its angles come from the
    // drags alone.
    p->scheduleUpdate();
    dragBy({320.0f, 480.0f}, {20.0f, 0.0f});
    const float banked = p->getTargetAngle();
    // From a level craft the drag's factor is at its full 1.02, so 20 * 1.5 * 1.02 = 30.6 degrees.
    EXPECT_NEAR(banked, 20.0f * Player::rollSpeed * Player::rollReturnThreshold, 1e-3f);
    EXPECT_GT(p->getModel()->getRotation3D().y, 0.0f);
    frames(60);
    EXPECT_LT(std::fabs(p->getTargetAngle()), 0.05f * banked);
    EXPECT_FLOAT_EQ(p->getModel()->getRotation(), 0.0f) << "the bank never turns the heading";
}

// However far one move goes, the bank stays finite and within 76.5 degrees (where the drag's
// factor reaches zero), so the plane never vanishes; moves the formula keeps in range are as before.
TEST_F(PlayerTest, TheBankStaysFiniteUnderAnyDrag) {
    // The factor falls with the bank already reached, as 1.02 - angle / 75. The first move gives
    // 30.6, the second adds 10 * 1.5 * 0.612 = 9.18, together 39.78. A single move of 150 would
    // give 229.5 and is held at 76.5. In the shake the first move already reaches -76.5, where the
    // factor is zero, so the later ones change nothing.
    const struct {
        const char* what;
        std::vector<float> moves;  // sideways, one a frame
        float angle;
    } cases[] = {
        {"a short move", {20.0f, 10.0f}, 20.0f * 1.5f * 1.02f + 10.0f * 1.5f * (1.02f - 30.6f / 75.0f)},
        {"one long move", {150.0f}, 76.5f},
        {"one long move left", {-150.0f}, -76.5f},
        // At the bound the drag adds nothing more; only the relaxing update brings it back.
        {"a shake of 440 a frame",
         {-220.0f, 440.0f, -440.0f, 440.0f, -440.0f, 440.0f, -440.0f, 440.0f},
         -76.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = makePlayer();
        p->setPosition(0.0f, 0.0f);
        sky::Vec2 finger{320.0f, 480.0f};
        touchDown(finger);
        for (float dx : c.moves) {
            // The moves are steps from the last finger position, so they are summed up here.
            finger.x += dx;
            touchMove(finger);
            frames(1);
            ASSERT_TRUE(std::isfinite(p->getTargetAngle()));
            EXPECT_LE(std::fabs(p->getTargetAngle()), Player::maxBank);
        }
        touchUp(finger);
        EXPECT_NEAR(p->getTargetAngle(), c.angle, 1e-3f);
        EXPECT_TRUE(std::isfinite(p->getModel()->getRotation3D().y));
        // The model is turned by much less than the target angle: below 23 degrees even when the
        // target stands at 76.5.
        EXPECT_LT(std::fabs(p->getModel()->getRotation3D().y), 23.0f) << "the shown bank";
        EXPECT_TRUE(p->isVisible() && p->getModel()->isVisible());
        // Removed so that the next case begins with one craft on the field and no bank.
        p->removeFromParent();
    }
}

TEST_F(PlayerTest, FiresSingleThenDoubleVolleys) {
    Player* p = makePlayer();
    p->setPosition(10.0f, -100.0f);
    BulletController::clear();
    p->shoot(0.07f);
    ASSERT_EQ(BulletController::bullets.size(), 1u);
    Bullet* b = BulletController::bullets.at(0);
    // A single shot leaves 6 to the right of the craft, 10 + 6 = 16. The doubled pair below lies
    // 50 to either side of that point, at -34 and 66.
    EXPECT_EQ(b->getPosition(), (sky::Vec2{16.0f, -100.0f}));
    EXPECT_EQ(b->getVector(), (sky::Vec2{0.0f, 1600.0f}));
    EXPECT_EQ(b->getDamage(), p->getData().Attack);
    EXPECT_EQ(b->getParent(), field_);

    BulletController::clear();
    p->setDoubleTime(5.0f);
    p->shoot(0.07f);
    ASSERT_EQ(BulletController::bullets.size(), 2u);
    EXPECT_FLOAT_EQ(BulletController::bullets.at(0)->getPositionX(), -34.0f);
    EXPECT_FLOAT_EQ(BulletController::bullets.at(1)->getPositionX(), 66.0f);

    // Five seconds of shot time: 71 or 72 doubled volleys (float steps), then single ones.
    int doubled = 1;
    // Each call uses up 0.07 of the double time, and 5 / 0.07 is about 71.4. The count starts at 1
    // for the volley checked above, and the limit of 100 ends the loop if the time never runs out.
    for (;;) {
        BulletController::clear();
        p->shoot(0.07f);
        if (BulletController::bullets.size() == 1) break;
        ++doubled;
        ASSERT_LT(doubled, 100);
    }
    EXPECT_GE(doubled, 71);
    EXPECT_LE(doubled, 72);
    EXPECT_FLOAT_EQ(p->getDoubleTime(), 0.0f);
}

TEST_F(PlayerTest, FireTimerRunsEvery70msUntilThePlayerIsDown) {
    makePlayer();
    BulletController::clear();
    // Ten intervals of 0.07 s fit in 0.7 s, with one bullet each; the tolerance of one allows for
    // where the frames fall.
    run(0.7f);
    EXPECT_NEAR(static_cast<double>(playerBullets()), 10.0, 1.0);
    GameLayer::isDie = true;
    // Shots still in flight are removed, so a count of zero means that no new one was fired.
    BulletController::clear();
    run(0.5f);
    EXPECT_EQ(playerBullets(), 0u);
}

TEST_F(PlayerTest, OneHitKillsWithTheRedFlash) {
    // Must exist before the hit, or the notice would be posted with nobody counting.
    NoticeCounter gameOvers("ShowGameOver");
    Player* p = makePlayer();
    warning_->setVisible(false);

    // The craft has one hit point. It dies although its protect time is still the 3 seconds set at
    // creation, so hurt() does not shield it on that ground.
    EXPECT_TRUE(p->hurt(10.0f));
    EXPECT_FALSE(p->alive());
    EXPECT_TRUE(GameLayer::isDie);
    EXPECT_EQ(data_->m_GameState, GameState_Dying);
    EXPECT_EQ(gameOvers.seen(), 1);
    // The explosion, then the craft's fall.
    std::vector<std::string> effects;
    for (const auto& r : sky::AudioEngine::getInstance()->requests())
        if (r.kind == sky::AudioRequest::Kind::PlayEffect) effects.push_back(r.file);
    EXPECT_EQ(effects, (std::vector<std::string>{"explodeEffect.mp3", "playerDown.mp3"}));
    EXPECT_TRUE(warning_->isVisible());
    run(0.2f);
    EXPECT_NEAR(warning_->getOpacity(), 40, 2);
    run(0.25f);
    EXPECT_FALSE(warning_->isVisible()) << "the flash ends hidden";

    // Already down: no second death.
    EXPECT_FALSE(p->hurt(10.0f));
    EXPECT_EQ(gameOvers.seen(), 1);
}

TEST_F(PlayerTest, SprintIgnoresHitsWithoutTheFlash) {
    Player* p = makePlayer();
    warning_->setVisible(false);
    // Only the remaining time is set and not m_IsChongCi, so the time alone has to make hurt()
    // refuse the hit.
    data_->m_ChongCiTime = 1.0f;
    EXPECT_FALSE(p->hurt(50.0f));
    EXPECT_TRUE(p->alive());
    EXPECT_FALSE(warning_->isVisible());
    EXPECT_EQ(warning_->getNumberOfRunningActions(), 0u);
}

TEST_F(PlayerTest, FlashOutlivingThePlayerIsHarmless) {
    Player* p = makePlayer();
    p->hurt(10.0f);
    p->removeFromParent();
    frames(2);  // the player is gone now; its flash still runs on the scene's layer
    run(0.5f);
    EXPECT_FALSE(warning_->isVisible());
}

TEST_F(PlayerTest, ExitClearsOnlyItsOwnRegistration) {
    Player* first = makePlayer();
    Player* second = makePlayer();
    // The newer craft has replaced the first in m_Player. A leaving craft may clear the entry only
    // while it still points to itself, or the battle would lose the second one.
    ASSERT_EQ(data_->m_Player, second);
    first->removeFromParent();
    EXPECT_EQ(data_->m_Player, second) << "an older player leaving keeps the newer one";
    second->removeFromParent();
    EXPECT_EQ(data_->m_Player, nullptr);
}

TEST_F(PlayerTest, TouchesAfterLeavingTheSceneReachNothing) {
    Player* p = makePlayer();
    // The extra reference keeps the craft alive off the scene, so its position can still be read
    // after the first drag.
    sky::RefPtr<Player> keep(p);
    p->setPosition(0.0f, 0.0f);
    p->removeFromParent();
    frames(1);
    dragBy({320.0f, 480.0f}, {30.0f, 0.0f});
    EXPECT_FLOAT_EQ(p->getPositionX(), 0.0f);
    keep = nullptr;
    frames(1);
    // The player is destroyed; a touch now must not reach its callbacks.
    dragBy({320.0f, 480.0f}, {30.0f, 0.0f});
}

TEST_F(PlayerTest, TouchesAreSwallowedByThePlayer) {
    Player* p = makePlayer();
    // A node behind the craft whose listener would claim the touch. It counts zero only if the
    // craft swallows the touch, and the craft's move to x = 5 shows that the touch did arrive.
    struct Below : sky::Node {
        int began = 0;
    };
    Below* below = new Below();
    below->autorelease();
    field_->addChild(below, -1);
    auto* listener = sky::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [below](sky::Touch*, sky::Event*) {
        ++below->began;
        return true;
    };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               below);
    dragBy({320.0f, 480.0f}, {5.0f, 0.0f});
    EXPECT_EQ(below->began, 0);
    EXPECT_FLOAT_EQ(p->getPositionX(), 5.0f);
}

}  // namespace

/*
 * Sets off the power-ups through the controller manager and checks what they do to enemies,
 * bullets, meteorites, the craft and the pictures on the battle layer. Remaining times and flags
 * live in the shared record data_, which tests read and sometimes set to start from the middle of
 * a battle. Time moves through run(), mostly to a point just past the end of an effect. A sprint
 * ends in a nuke, so the sprint test relies on the nuke's damage and sound as well.
 */
#include "Boss.h"
#include "test_powerups_fixture.h"

// The nuke, the sprint, the magnet, double fire, the revive and the effect utilities.
using PowerUpsTest = PowerUpTest;

TEST_F(PowerUpsTest, TheNukeHitsEachEnemyByItsOwnHitPoints) {
    // Hit points of 41 take 25.5, cut to 25, which leaves 16; 100 takes 55 and keeps 45. With 10
    // or 7 the damage is 10 or 8, at least all they have, so they are destroyed.
    struct Case {
        int hp;
        int left;  // -1: destroyed and recycled
    };
    // damage = integer(5 + hp x 0.5)
    const Case cases[] = {{10, -1}, {7, -1}, {30, 10}, {41, 16}, {100, 45}};
    std::vector<AirCraft*> craft;
    for (const Case& c : cases) {
        AirCraft* a = enemyAt(Kind_Fodder, sky::Vec2{0.0f, 200.0f});
        a->setHP(c.hp);
        craft.push_back(a);
    }
    // One shot from each side, because the nuke clears the player's bullets along with the
    // enemy's.
    bulletAt(Kind_PlayerShot, {0.0f, 0.0f});
    bulletAt(Kind_EnemyShot, {50.0f, 0.0f});

    EXPECT_TRUE(manager().UseHeDan(true));

    for (size_t i = 0; i < craft.size(); ++i) {
        // A destroyed craft is known by its absence from the list; hit points are compared only
        // for those still in it.
        const bool listed = EnemyController::enemies.contains(craft[i]);
        if (cases[i].left < 0) {
            EXPECT_FALSE(listed) << "hp " << cases[i].hp;
        } else {
            EXPECT_TRUE(listed) << "hp " << cases[i].hp;
            EXPECT_EQ(craft[i]->getHP(), cases[i].left) << "hp " << cases[i].hp;
        }
    }
    EXPECT_TRUE(BulletController::bullets.empty());
    EXPECT_EQ(effectCount("boom2.mp3"), 1);
    EXPECT_EQ(shown("Word_boom.png").size(), 1u);
}

TEST_F(PowerUpsTest, ANukeBesideABossClearsTheFieldButHurtsNoOne) {
    AirCraft* fodder = enemyAt(Kind_Fodder, sky::Vec2{0.0f, 200.0f});
    // With 10 hit points this craft would be destroyed by a nuke without a boss (5 + 5 = 10), so
    // an unchanged 10 shows that no damage was dealt.
    fodder->setHP(10);
    data_->m_Boss = static_cast<Boss*>(enemyAt(Kind_Boss, sky::Vec2{0.0f, 300.0f}));
    const int bossHp = data_->m_Boss->getHP();
    bulletAt(Kind_EnemyShot, {50.0f, 0.0f});
    meteorites().CreatYunShi(1);
    // Just past the one second of warning the announced drop has become a falling item, so the
    // nuke has a meteorite to clear.
    run(kWarn + 0.1f);
    ASSERT_EQ(meteorites().m_Items.size(), 1u);

    manager().UseHeDan(false);

    EXPECT_EQ(fodder->getHP(), 10);
    EXPECT_EQ(data_->m_Boss->getHP(), bossHp);
    EXPECT_TRUE(meteorites().m_Items.empty());
    EXPECT_TRUE(meteorites().m_Drops.empty());
    EXPECT_TRUE(BulletController::bullets.empty());
    // The blast armature at the player, three times its size; no notice without the flag.
    std::vector<sky::Armature*> blasts;
    for (sky::Node* child : layer_->getChildren())
        if (auto* a = dynamic_cast<sky::Armature*>(child)) blasts.push_back(a);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->getScale(), 3.0f);
    EXPECT_EQ(blasts[0]->getPosition(), player_->getPosition());
    EXPECT_TRUE(shown("Word_boom.png").empty());
    // The test set this pointer by hand, so it also takes it out of the shared record.
    data_->m_Boss = nullptr;
}

TEST_F(PowerUpsTest, ASprintRunsItsTimeThenEndsInANukeWithoutItsNotice) {
    AirCraft* fodder = enemyAt(Kind_Fodder, sky::Vec2{100.0f, 300.0f});
    // Enough to outlive the closing nuke, which takes 505, so the damage can be read from a craft
    // still on the field.
    fodder->setHP(1000);
    meteorites().CreatYunShi(2);
    player_->setPosition(sky::Vec2{100.0f, -300.0f});

    manager().ChongCi(2.0f);
    EXPECT_TRUE(data_->m_IsChongCi);
    EXPECT_EQ(data_->m_ChongCiTime, 2.0f);
    EXPECT_TRUE(player_->getSprintArmature()->isVisible());
    EXPECT_TRUE(meteorites().m_Drops.empty());
    // The countdown is set to zero, so the next wave of little planes is due at once.
    EXPECT_EQ(data_->m_LittlePlaneTime, 0.0f);
    EXPECT_EQ(shown("Word_fast.png").size(), 1u);
    EXPECT_EQ(countLogLines("ControllerManager::ChongCi"), 1);

    // By now the craft has been carried from (100, -300) to the centre, and the nuke has not gone
    // off yet.
    run(0.3f);
    EXPECT_EQ(player_->getPosition(), (sky::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(effectCount("boom2.mp3"), 0);
    // Together with the 0.3 s above this is 2.05 s, just past the sprint's two seconds.
    run(1.75f);

    EXPECT_FALSE(data_->m_IsChongCi);
    EXPECT_EQ(data_->m_ChongCiTime, 0.0f);
    EXPECT_FALSE(player_->getSprintArmature()->isVisible());
    EXPECT_EQ(data_->m_LittlePlaneInterval, 1.0f);
    EXPECT_EQ(effectCount("boom2.mp3"), 1);
    EXPECT_LT(fodder->getHP(), 1000);
    EXPECT_TRUE(shown("Word_boom.png").empty());
    EXPECT_EQ(countLogLines("ControllerManager::ChongCiEnd"), 1);
}

TEST_F(PowerUpsTest, ARunningSprintOrMagnetIsNeitherRestartedNorExtended) {
    manager().ChongCi(2.0f);
    manager().XiTieShi(8.0f);
    EXPECT_TRUE(player_->getMagnetRing()->isVisible());
    run(1.0f);
    const float sprintLeft = data_->m_ChongCiTime;
    const float magnetLeft = data_->m_XiTieShiTime;

    manager().ChongCi(2.0f);
    manager().XiTieShi(8.0f);

    EXPECT_EQ(data_->m_ChongCiTime, sprintLeft);
    EXPECT_EQ(data_->m_XiTieShiTime, magnetLeft);
    // The first pictures are still up after one second, so a second start would show as two of
    // them.
    EXPECT_EQ(shown("Word_fast.png").size(), 1u);
    EXPECT_EQ(shown("Word_xi.png").size(), 1u);

    // This makes 8.05 s since the magnet began. A restart at one second would have kept it running
    // until 9 s.
    run(7.05f);
    EXPECT_EQ(data_->m_XiTieShiTime, 0.0f);
    EXPECT_FALSE(player_->getMagnetRing()->isVisible());
}

TEST_F(PowerUpsTest, AMagnetLeftFromTheLastBattleRunsOnAndBlocksANewOne) {
    data_->m_XiTieShiTime = 1.0f;  // left running when the last battle ended
    // OnStartFight() keeps the magnet's time, so the old second carries over. The craft and the
    // fight state are then set by hand.
    data_->OnStartFight();
    data_->m_Player = player_;
    data_->m_GameState = GameState_Fight;

    manager().XiTieShi(8.0f);
    EXPECT_EQ(data_->m_XiTieShiTime, 1.0f);
    // The ring is shown by a start that is accepted, and this one was refused because time was
    // still left.
    EXPECT_FALSE(player_->getMagnetRing()->isVisible());

    run(1.05f);
    EXPECT_EQ(data_->m_XiTieShiTime, 0.0f);
    manager().XiTieShi(8.0f);
    EXPECT_EQ(data_->m_XiTieShiTime, 8.0f);
    EXPECT_TRUE(player_->getMagnetRing()->isVisible());
}

TEST_F(PowerUpsTest, ASecondDoubleFireRestartsTheFiveSeconds) {
    EXPECT_TRUE(manager().DoubleAttack());
    EXPECT_EQ(player_->getDoubleTime(), 5.0f);
    // The value tells three outcomes apart: a refused call would leave 1.5, an added one would
    // give 6.5, and a restart gives 5.
    player_->setDoubleTime(1.5f);
    EXPECT_TRUE(manager().DoubleAttack());
    EXPECT_EQ(player_->getDoubleTime(), 5.0f);
    EXPECT_EQ(shown("Word_strong.png").size(), 2u);
}

TEST_F(PowerUpsTest, ARevivedPlayerBlinksUnderThreeSecondsOfProtectionAndWavesResume) {
    player_->hurt(1e6f);
    ASSERT_FALSE(player_->alive());
    GameLayer::isDie = true;
    // The step of 0.3 passes this countdown, which would bring a wave, but none comes while the
    // player is dead. The same step after the revive brings one.
    data_->m_LittlePlaneTime = 0.1f;
    layer_->gameMaster(0.3f);
    ASSERT_TRUE(EnemyController::enemies.empty());

    manager().ReLive();

    EXPECT_TRUE(player_->alive());
    EXPECT_EQ(player_->getHP(), player_->getHPMax());
    EXPECT_FALSE(GameLayer::isDie);
    EXPECT_EQ(data_->m_GameState, GameState_Fight);
    EXPECT_EQ(player_->getProtectTime(), 3.0f);
    sky::Node* model = player_->getModel();
    run(0.25f);
    // Caught in the dim part of the blink. The blinking is over by 1.55 s, with full opacity and
    // no action left, well before three seconds have passed.
    EXPECT_EQ(model->getOpacity(), 100);
    run(1.3f);
    EXPECT_EQ(model->getOpacity(), 255);
    EXPECT_EQ(model->getNumberOfRunningActions(), 0u);

    layer_->gameMaster(0.3f);
    EXPECT_FALSE(EnemyController::enemies.empty());
}

TEST_F(PowerUpsTest, ReviveWithoutAPlayerDoesNothing) {
    data_->m_Player = nullptr;
    data_->m_GameState = GameState_Over;
    GameLayer::isDie = true;
    manager().ReLive();
    EXPECT_EQ(data_->m_GameState, GameState_Over);
    EXPECT_TRUE(GameLayer::isDie);
}

TEST_F(PowerUpsTest, EffectsLeaveTheFieldOnTheirOwnTimers) {
    player_->setPosition(sky::Vec2{40.0f, -100.0f});
    // The references keep both nodes alive after they leave the layer, so that their missing
    // parent can be checked.
    sky::RefPtr<sky::Node> blast(manager().AddArmtureOnAir(player_, "30031"));
    ASSERT_NE(blast.get(), nullptr);
    EXPECT_EQ(blast->getPosition(), player_->getPosition());
    EXPECT_TRUE(manager().AddNoticeOnAir(player_, "Word_xi.png", false));
    std::vector<sky::Sprite*> notices = shown("Word_xi.png");
    ASSERT_EQ(notices.size(), 1u);
    sky::RefPtr<sky::Sprite> notice(notices[0]);
    EXPECT_EQ(notice->getPosition(), (sky::Vec2{0.0f, 0.0f}));  // the centre, wherever the craft is
    EXPECT_EQ(notice->getScale(), 0.2f);

    // The blast is gone by 0.35 s, while the notice has grown to full size by 0.85 s and leaves
    // before 1.15 s.
    run(0.35f);
    EXPECT_EQ(blast->getParent(), nullptr);
    run(0.5f);
    EXPECT_FLOAT_EQ(notice->getScale(), 1.0f);
    EXPECT_GE(notice->getPositionY(), 128.0f);
    EXPECT_LE(notice->getPositionY(), 160.0f);
    EXPECT_EQ(notice->getParent(), layer_);
    run(0.3f);
    EXPECT_EQ(notice->getParent(), nullptr);
}

TEST_F(PowerUpsTest, EffectsWithoutABattleLayerAddNothing) {
    manager().reset();
    EXPECT_EQ(manager().AddArmtureOnAir(player_, "30031"), nullptr);
    EXPECT_FALSE(manager().AddNoticeOnAir(player_, "Word_xi.png", true));
    // Without a layer the two effect helpers return null and false, yet the nuke and the sprint
    // still report success.
    EXPECT_TRUE(manager().UseHeDan(true));
    EXPECT_TRUE(manager().ChongCi(1.0f));
    EXPECT_TRUE(manager().ChongCiEnd());
}

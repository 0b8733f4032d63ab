/*
 * Ends battles through settle() and follows the settlement layer along its timeline. settle()
 * returns with the layer up but without numbers; within the next 0.4 s the results are credited,
 * saved and shown as five labels, which then fly to their columns. An exit callback first plays a
 * press animation and leaves about 0.3 s later, and a battle left before its numbers show is still
 * credited. The profile, the store and the enemy and bullet lists are shared by the rows of a
 * looped test, so rows set or clear what they depend on.
 */
#include "ShopLayer.h"
#include "test_settlement_fixture.h"

// The settlement screen: the final score, the wallet, the records, the hint and the exits.
class SettlementTest : public BattlePanelTest {};

TEST_F(SettlementTest, ResultsAddUpAndRaiseOnlyStrictlyBetterRecords) {
    // The rows fit finalScore = distance + 5 * score, with gold left out: 500 + 5 * 40 = 700 and
    // 499 + 200 = 699. A record moves only on a strictly greater value, so 700 against 700 keeps
    // the old one and the hint stays in the 31 range.
    struct Case {
        const char* name;
        int distance, score, gold;
        int bestScore, bestDistance;
        int finalScore, newBestScore, newBestDistance;
        int hintLow;  // 21 after a new best score, else 31
    };
    // The fourth row beats only the distance, 501 against 500: that record moves, yet the hint
    // stays in the 31 range because it follows the score alone.
    const Case cases[] = {
        {"record battle", 500, 40, 12, 100, 100, 700, 700, 500, 21},
        {"equal to both records", 500, 40, 12, 700, 500, 700, 700, 500, 31},
        {"one below both records", 499, 40, 12, 700, 500, 699, 700, 500, 31},
        {"only a farther flight", 501, 0, 0, 100000, 500, 501, 100000, 501, 31},
        {"nothing at all", 0, 0, 0, 0, 0, 0, 0, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the same wallet; otherwise the gold of earlier rows would pile up
        // in the sums below.
        data_->m_Gold = 30;
        data_->m_HightestScore = c.bestScore;
        data_->m_HightestDistance = c.bestDistance;
        data_->SaveData();
        GameOverLayer* layer = settle(c.distance, c.score, c.gold);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(numbersOn(layer).empty()) << "nothing before the panel has popped in";
        run(0.4f);
        ASSERT_TRUE(layer->isScoreShown());

        EXPECT_EQ(data_->m_FinalScore, c.finalScore);
        EXPECT_EQ(data_->m_Gold, 30 + c.gold);
        EXPECT_EQ(storedInt("m_Gold"), 30 + c.gold);
        EXPECT_EQ(storedInt("m_HightestScore"), c.newBestScore);
        EXPECT_EQ(storedInt("m_HightestDistance"), c.newBestDistance);
        // In the order of the layer's children, which numbersOn() keeps: final score, distance,
        // gold, best score, best distance.
        const std::vector<std::string> expected = {
            std::to_string(c.finalScore),   std::to_string(c.distance),        std::to_string(c.gold),
            std::to_string(c.newBestScore), std::to_string(c.newBestDistance),
        };
        EXPECT_EQ(numbersOn(layer), expected);
        // Both ranges hold nine hints, 21..29 and 31..39, hence the upper end at the low id plus
        // 8. A missing hint gives -1 and fails the lower bound.
        const int hint = hintOn(layer);
        EXPECT_GE(hint, c.hintLow);
        EXPECT_LE(hint, c.hintLow + 8);
    }
}

TEST_F(SettlementTest, ABattleWithoutGoldStillSavesTheProfile) {
    GameOverLayer* layer = settle(10, 0, 0);
    ASSERT_NE(layer, nullptr);
    data_->m_HeDanCount = 9;  // changed but not saved: the settlement's save carries it
    run(0.4f);
    EXPECT_EQ(storedInt("m_HeDanCount"), 9);
    // Index 2 is the gold label; at() throws if the labels are not there.
    EXPECT_EQ(numbersOn(layer).at(2), "0");
}

TEST_F(SettlementTest, NumbersFlyInFromTheRightAndLandInTheirColumns) {
    GameOverLayer* layer = settle(500, 40, 12);
    ASSERT_NE(layer, nullptr);
    run(0.4f);
    const std::vector<sky::LabelAtlas*> labels = childrenOf<sky::LabelAtlas>(layer);
    ASSERT_EQ(labels.size(), 5u);
    for (sky::LabelAtlas* label : labels)
        EXPECT_GT(label->getPositionX(), 600.0f) << "starts off the right edge";
    run(1.0f);
    // In child order again: the battle's three results stand at x 335, the two records at x 520,
    // level with the first two.
    const sky::Vec2 ends[] = {{335, 640}, {335, 548}, {335, 462}, {520, 640}, {520, 548}};
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(labels[i]->getPositionX(), ends[i].x, 1e-3f) << i;
        EXPECT_NEAR(labels[i]->getPositionY(), ends[i].y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(labels[i]->getScale(), 1.0f) << i;
    }
}

TEST_F(SettlementTest, ScoresAreCreditedOnceWhateverCallsAgain) {
    GameOverLayer* layer = settle(0, 0, 25);
    ASSERT_NE(layer, nullptr);
    // Read after settle(), so the sum below holds only if the gold is credited later than the
    // layer's opening.
    const int before = data_->m_Gold;
    run(0.3f);
    // An extra call on top of the layer's own. A second credit would give before + 50, and a
    // second set of labels would make ten.
    layer->ShowScore();
    run(1.0f);
    EXPECT_EQ(data_->m_Gold, before + 25);
    EXPECT_EQ(numbersOn(layer).size(), 5u);
}

// Which lists each exit empties, and where it goes.
TEST_F(SettlementTest, ExitsLeaveTheWayTheirButtonSays) {
    enum class Exit { Home, PlayAgain, Shop };
    struct Case {
        const char* name;
        Exit exit;
        bool emptiesLists;
        // For the shop row this kind must not appear: the check below expects one such request for
        // play again and none for shop.
        sky::AudioRequest::Kind music;
    };
    const Case cases[] = {
        {"home", Exit::Home, true, sky::AudioRequest::Kind::PauseMusic},
        {"play again", Exit::PlayAgain, false, sky::AudioRequest::Kind::ResumeMusic},
        {"shop", Exit::Shop, true, sky::AudioRequest::Kind::PauseMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverLayer* layer = settle(100, 5, 7);
        ASSERT_NE(layer, nullptr);
        run(0.5f);
        // Left over in the lists after the battle's end, as a late entrance or a stray shot would be.
        AirCraft* craft = EnemyController::createOrGet(Kind_Fodder);
        EnemyController::enemies.pushBack(craft);
        BulletController::bullets.pushBack(Bullet::create());
        // Drops what the battle logged, so the counts below come from the exit alone.
        sky::AudioEngine::getInstance()->clearRequests();

        // Taken now because the layer is gone after the exit, and the shop is looked for under the
        // same parent.
        sky::Node* parent = layer->getParent();
        if (c.exit == Exit::Home) layer->backtomenu_callback(nullptr);
        if (c.exit == Exit::PlayAgain) layer->playagain_callback(nullptr);
        if (c.exit == Exit::Shop) layer->shop_callback(nullptr);
        run(0.25f);
        EXPECT_EQ(settlement(), layer) << "the press animation runs first";
        run(0.1f);

        EXPECT_EQ(EnemyController::enemies.empty(), c.emptiesLists);
        EXPECT_EQ(BulletController::bullets.empty(), c.emptiesLists);
        // Home puts the menu scene in place of the battle, so this branch leaves `parent` and
        // root_ alone.
        if (c.exit == Exit::Home) {
            EXPECT_TRUE(menuIsRunning());
            EXPECT_EQ(musicRequests(sky::AudioRequest::Kind::PauseMusic), 1);
            const auto& requests = sky::AudioEngine::getInstance()->requests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back().kind, sky::AudioRequest::Kind::PlayMusic)
                << "the menu's music is not paused";
        } else {
            EXPECT_EQ(musicRequests(c.music), c.exit == Exit::PlayAgain ? 1 : 0);
            EXPECT_EQ(settlement(), nullptr);
            // Play again also leads to the shop layer; it differs from the shop exit in resuming
            // the music and keeping the lists.
            const std::vector<ShopLayer*> shops = childrenOf<ShopLayer>(parent);
            ASSERT_EQ(shops.size(), 1u);
            EXPECT_EQ(shops[0]->getLocalZOrder(), 20);
        }
        // The lists are static and play again leaves them filled, so they are emptied here before
        // the next row.
        EnemyController::clear();
        BulletController::bullets.clear();
    }
}

TEST_F(SettlementTest, LeavingBeforeTheNumbersShowStillCreditsTheBattleOnce) {
    GameOverLayer* layer = settle(0, 0, 40);
    ASSERT_NE(layer, nullptr);
    const int before = data_->m_Gold;
    sky::Node* parent = layer->getParent();
    // Both exits open a shop layer, so a second press that got through would leave two of them
    // under `parent`.
    layer->shop_callback(nullptr);
    layer->playagain_callback(nullptr);  // a second press while the first is under way
    run(0.35f);
    EXPECT_EQ(data_->m_Gold, before + 40);
    EXPECT_EQ(storedInt("m_Gold"), before + 40);
    EXPECT_EQ(childrenOf<ShopLayer>(parent).size(), 1u);
}

TEST_F(SettlementTest, TheScreenSwallowsTouchesAndAFirstTimePlayerCanStillGoOn) {
    data_->m_FirstGodHelp = false;
    GameOverLayer* layer = settle(0, 0, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getKind(), 0);
    sky::Node* parent = layer->getParent();
    // The probe lies at order 10 and the settlement at 20, so a touch reaches it only if the layer
    // lets it pass.
    TouchProbe* probe = addProbe(parent);
    tap(sky::Vec2{320.0f, 700.0f});
    EXPECT_EQ(probe->seen, 0);
    // The restart button, as a finger finds it.
    tap(layer->getRestartItem()->convertToWorldSpaceAR(sky::Vec2{}));
    run(0.35f);
    EXPECT_EQ(childrenOf<ShopLayer>(parent).size(), 1u);
    EXPECT_EQ(probe->seen, 0);
}

// The settlement shows the plane that flew: a stored index outside 0..2 flies (and shows) plane 0.
TEST_F(SettlementTest, ThePlanePictureIsTheOneThatFlew) {
    const struct {
        int stored;
        const char* picture;
    } cases[] = {{5, "role/10011.png"}, {-1, "role/10011.png"}, {2, "role/10013.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        data_->m_PlayerPlaneIndex = c.stored;
        GameOverLayer* layer = settle(10, 0, 0);
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> planes;
        for (sky::Sprite* sprite : childrenOf<sky::Sprite>(layer)) {
            // A sprite without a texture gets an empty path, which fails the prefix test below.
            const std::string path = sprite->getTexture() ? sprite->getTexture()->getPath() : "";
            if (path.rfind("role/", 0) == 0) planes.push_back(path);
        }
        // Comparing whole lists also demands that exactly one plane picture is on the layer.
        EXPECT_EQ(planes, std::vector<std::string>{c.picture});
    }
}

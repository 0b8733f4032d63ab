/*
 * Checks the shop screen through its labels, pictures, sounds and the profile it changes. A
 * typical test sets fields on data_, opens a shop, drives it by direct calls or taps, and compares
 * what is shown with what the profile holds. The fields come first because the labels take their
 * values at opening and change later through purchases or notifications. Tests of saving take the
 * shop off the screen and then reload the profile from disk, which replaces data_. The last two
 * tests place the shop on a real battle layer instead of host_.
 */
#include <climits>
#include "test_shop_fixture.h"

#include "GameLayer.h"
#include "MainLayer.h"
#include "Player.h"
#include "ShopLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

class ShopTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Every bullet look of the three planes, so the picked file can be read back.
        for (int plane = 1; plane <= 3; ++plane)
            for (int look = 1; look <= 10; ++look) {
                char name[40];
                // Plane 2 with look 3 gives bullet/30012_03.png, the pattern that picture() is
                // later compared with.
                std::snprintf(name, sizeof name, "bullet/3001%d_%02d.png", plane, look);
                ASSERT_TRUE(sky::Image(8, 8).savePng((res_ / name).string())) << name;
            }
    }

    // A shop opened past the first-time guide, so no guide step changes the profile.
    ShopLayer* openShop(sky::Node* parent = nullptr) {
        // Set at each opening, because rebuilding VexData between two shops discards what was held
        // only in memory.
        data_->m_FirstGodHelp = true;
        ShopLayer* shop = ShopLayer::create();
        // EXPECT rather than ASSERT, since a failing ASSERT returns void and this helper returns a
        // pointer. Callers can receive null and check for it.
        EXPECT_NE(shop, nullptr);
        if (shop) (parent ? parent : host_)->addChild(shop, 20);
        step(1);
        return shop;
    }

    static std::string picture(sky::Node* node) {
        auto* sprite = dynamic_cast<sky::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return "<none>";
        return sprite->getTexture()->getPath();
    }

    static std::string info(ShopLayer* shop) { return shop->getInfoLabel()->getString(); }

    // Reads a value as a new process would, after dropping the profile and the store from memory.
    // Unsaved fields are lost and data_ points to a new object afterwards. The default of -1 tells
    // an absent key from a stored 0.
    int storedInt(const char* key) {
        reloadProfile();
        return sky::KeyValueStore::getInstance()->getIntegerForKey(key, -1);
    }
};

// The argument is the level shown on screen, one above m_BulletLv: a profile with m_BulletLv 9
// pays GetBulletPrice(10), which is 9200.
TEST_F(ShopTest, BulletPricesFollowTheUpgradeFormula) {
    const std::pair<int, int> cases[] = {{1, 500},
                                         {2, 1100},
                                         {3, 1800},
                                         {5, 3500},
                                         {10, 9200},
                                         {19, 24800},
                                         {20, 27000},
                                         {29, 50200},
                                         {30, 53200},
                                         {39, 84100},
                                         {40, 88000},
                                         // A profile's level beyond int's range reads as INT_MAX.
                                         {INT_MAX, INT_MAX / 100 * 100}};
    for (auto [level, price] : cases) EXPECT_EQ(ShopLayer::GetBulletPrice(level), price) << "L = " << level;
}

TEST_F(ShopTest, OpeningShowsTheWalletCountsAndTheNextUpgrade) {
    data_->m_Gold = 1234;
    data_->m_BulletLv = 9;
    data_->m_HeDanCount = 4;
    data_->m_rebornCount = 7;
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);

    EXPECT_EQ(shop->getSelectedGoods(), 0);
    EXPECT_EQ(text(shop->getGoldLabel()), "1234");
    EXPECT_EQ(text(shop->getLevelLabel()), "10");
    EXPECT_EQ(text(shop->getPriceLabel()), "9200");
    // Attack 20 x (0.5 x 9 + 1) = 110, then + 0.5 x 20.
    EXPECT_EQ(info(shop), "from 110 to 120");
    // Goods 0 is the upgrade and has no entry here. Goods 4 and 5 show the two counters set above,
    // while 1 to 3 are still zero in the new profile.
    const std::pair<int, const char*> counts[] = {{1, "0"}, {2, "0"}, {3, "0"}, {4, "4"}, {5, "7"}};
    for (auto [goods, count] : counts)
        EXPECT_EQ(text(shop->getCountLabel(goods)), count) << "goods " << goods;
    EXPECT_EQ(picture(shop->getPreview()), "bullet/30011_10.png");
}

// The upgrade text names what the player's bullets deal at the level in use and at the next one,
// computed as the bullets compute it (in double: a Power of 0.1 at level 7 deals 16, not 17).
TEST_F(ShopTest, TheUpgradeTextShowsWhatTheBulletsDealNowAndNext) {
    // attack and power go into the plane table; cur and next are the whole damages at lv and lv +
    // 1. For 10, 0.25 and level 1, 10 x 1.25 = 12.5 is cut to 12, and level 2 gives 15.
    const struct {
        int attack;
        double power;
        int lv;
        int cur, next;
    } cases[] = {{10, 0.1, 7, 16, 18}, {10, 0.25, 1, 12, 15}, {20, 0.5, 9, 110, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE("Power " + std::to_string(c.power) + " at level " + std::to_string(c.lv));
        // Only the row with ID 4 changes between cases, so a text or a plane that took its numbers
        // from another row would not match.
        put("data/Plane.json",
            R"([{"ID":1,"HP":10,"Attack":5,"Power":0.5},{"ID":2,"HP":40,"Attack":10,"Power":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5},{"ID":4,"HP":1,"Attack":)" +
                std::to_string(c.attack) + R"(,"Power":)" + std::to_string(c.power) + "}]");
        // The table on disk has changed, so VexData is rebuilt to load it. The old data_ pointer
        // dies with the instance and must be fetched again.
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_BulletLv = c.lv;
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(info(shop), "from " + std::to_string(c.cur) + " to " + std::to_string(c.next));
        shop->removeFromParent();
        // What a plane of each level really fires.
        for (const auto& [lv, damage] : {std::pair{c.lv, c.cur}, std::pair{c.lv + 1, c.next}}) {
            // Set before create(), so that the new plane takes its damage from this level.
            data_->m_BulletLv = lv;
            Player* plane = Player::create();
            ASSERT_NE(plane, nullptr);
            host_->addChild(plane);
            plane->unscheduleAllCallbacks();
            EXPECT_EQ(plane->getData().Attack, damage) << "level " << lv;
            plane->removeFromParent();
        }
    }
}

// The cap depends on the plane, and through it the level shown, the text and the bullet look.
TEST_F(ShopTest, ThePlaneSetsTheCapTheShownLevelAndTheLook) {
    // plane is the index from 0. Plane 0 stops at a shown level of 20, so a stored 25 looks
    // exactly like 19; plane 2 stops at 40. At the cap, config text 40 replaces the damage
    // numbers. Plane 1 is still below its cap at 25: 20 x (0.5 x 25 + 1) = 270.
    struct Case {
        int plane, bulletLv;
        const char* level;
        const char* price;
        const char* description;
        const char* look;
    } const cases[] = {
        {0, 19, "20", "27000", "text 40", "bullet/30011_10.png"},
        {0, 25, "20", "27000", "text 40", "bullet/30011_10.png"},
        {1, 25, "26", "41700", "from 270 to 280", "bullet/30012_10.png"},
        {1, 3, "4", "2600", "from 50 to 60", "bullet/30012_02.png"},
        {2, 39, "40", "88000", "text 40", "bullet/30013_10.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("plane " + std::to_string(c.plane) + ", m_BulletLv " + std::to_string(c.bulletLv));
        data_->m_PlayerPlaneIndex = c.plane;
        data_->m_BulletLv = c.bulletLv;
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(text(shop->getLevelLabel()), c.level);
        EXPECT_EQ(text(shop->getPriceLabel()), c.price);
        EXPECT_EQ(info(shop), c.description);
        EXPECT_EQ(picture(shop->getPreview()), c.look);
        EXPECT_EQ(picture(shop->getBulletItem()->getNormalImage()), c.look);
        shop->removeFromParent();
    }
}

// The upgrade text comes from a data file: its numbers fill "%d" in order and nothing else.
TEST_F(ShopTest, TheUpgradeTextIsNeverUsedAsAFormat) {
    // In the second case the first two %d become 110 and 120, and the third has no number left and
    // stays. %% shrinks to a single sign, while %s and %n pass through as plain text.
    const std::pair<const char*, const char*> cases[] = {
        {"%d/%d", "110/120"},
        {"%s%n %d%% %d %d", "%s%n 110% 120 %d"},
        {"no numbers", "no numbers"},
        {"%", "%"},
    };
    for (auto [format, shown] : cases) {
        SCOPED_TRACE(format);
        writeTables(format);
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_BulletLv = 9;
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(info(shop), shown);
        shop->removeFromParent();
    }
}

TEST_F(ShopTest, BuyingAnUpgradeChargesItsPriceAndSavesAtOnce) {
    struct Case {
        int bulletLv, gold;
        bool bought;
    } const cases[] = {
        {0, 500, true}, {9, 9200, true}, {9, 9199, false}, {0, -40, false}, {19, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("m_BulletLv " + std::to_string(c.bulletLv) + ", gold " + std::to_string(c.gold));
        data_->m_BulletLv = c.bulletLv;
        data_->m_Gold = c.gold;
        // Saved first, so that after a refused purchase the store must still hold these values and
        // not leftovers of an earlier case.
        data_->SaveData();
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        const std::string priceBefore = text(shop->getPriceLabel());
        shop->buy_callback();

        const int lv = c.bought ? c.bulletLv + 1 : c.bulletLv;
        // The price is that of the level being bought: m_BulletLv 9 with 9200 gold pays
        // GetBulletPrice(10) and ends at 10 with 0 gold.
        const int gold = c.bought ? c.gold - ShopLayer::GetBulletPrice(c.bulletLv + 1) : c.gold;
        EXPECT_EQ(data_->m_BulletLv, lv);
        EXPECT_EQ(data_->m_Gold, gold);
        EXPECT_EQ(text(shop->getGoldLabel()), std::to_string(gold));
        EXPECT_EQ(text(shop->getLevelLabel()), std::to_string(lv + 1));
        EXPECT_EQ(text(shop->getPriceLabel()),
                  c.bought ? std::to_string(ShopLayer::GetBulletPrice(lv + 1)) : priceBefore);
        shop->removeFromParent();
        // The shop is off the screen before storedInt() destroys the profile object. The test does
        // not save after the purchase, so new values on disk must come from buy_callback().
        EXPECT_EQ(storedInt("m_BulletLv"), lv);
        EXPECT_EQ(storedInt("m_Gold"), gold);
    }
}

// From m_BulletLv 18 the next upgrade is level 19, which costs 24800 and leaves 5200 gold.
// m_BulletLv 19 is the cap of plane 0, so the label reads 20 and the damage text gives way to
// config text 40.
TEST_F(ShopTest, TheLastUpgradeShowsTheCapText) {
    data_->m_BulletLv = 18;
    data_->m_Gold = 30000;
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->buy_callback();
    EXPECT_EQ(data_->m_BulletLv, 19);
    EXPECT_EQ(data_->m_Gold, 30000 - 24800);
    EXPECT_EQ(text(shop->getLevelLabel()), "20");
    EXPECT_EQ(info(shop), "text 40");
    EXPECT_EQ(text(shop->getPriceLabel()), "27000");

    shop->buy_callback();  // at the cap: nothing
    EXPECT_EQ(data_->m_BulletLv, 19);
    EXPECT_EQ(data_->m_Gold, 30000 - 24800);
}

// On plane 1, m_BulletLv 1 uses look 01 and 2 uses look 02, so one purchase is enough to change
// the picture.
TEST_F(ShopTest, AnUpgradeSwapsTheBulletPictures) {
    data_->m_PlayerPlaneIndex = 1;
    data_->m_BulletLv = 1;
    data_->m_Gold = 100000;
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(picture(shop->getBulletItem()->getNormalImage()), "bullet/30012_01.png");
    shop->buy_callback();
    EXPECT_EQ(picture(shop->getPreview()), "bullet/30012_02.png");
    EXPECT_EQ(picture(shop->getBulletItem()->getNormalImage()), "bullet/30012_02.png");
    EXPECT_FLOAT_EQ(shop->getBulletItem()->getScale(), 0.5f);

    // However small the picture, the button answers over its whole goods cell.
    for (sky::Vec2 corner : {sky::Vec2{-35, -35}, sky::Vec2{40, 40}}) {
        // Selects other goods first, so that goods 0 can only be selected again by the tap.
        shop->showGoodInfo(3);
        // The picture is 8x8 at half scale, and the offsets lie 35 and 40 units from the centre on
        // both axes, so only a touch area larger than the picture can catch them.
        tap(shop->goodPoint(0, 0) + corner);
        EXPECT_EQ(shop->getSelectedGoods(), 0) << corner.x;
    }
}

TEST_F(ShopTest, ItemsCostTheirPriceHaveNoCapAndAreSaved) {
    struct Case {
        int goods;
        int VexData::*counter;
        const char* key;
        int price;
    } const cases[] = {
        {1, &VexData::m_ChongCiCount, "m_ChongCiCount", 1000},
        {2, &VexData::m_ChongCi1500Count, "m_ChongCi1500Count", 400},
        {3, &VexData::m_ChongCi3000Count, "m_ChongCi3000Count", 600},
        {4, &VexData::m_HeDanCount, "m_HeDanCount", 800},
        {5, &VexData::m_rebornCount, "m_rebornCount", 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        data_->*c.counter = 999;
        data_->m_Gold = c.price - 1;
        data_->SaveData();
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        shop->showGoodInfo(c.goods);
        // Config texts 15 to 19 describe goods 1 to 5, hence 14 + goods.
        EXPECT_EQ(info(shop), "text " + std::to_string(14 + c.goods));
        EXPECT_EQ(text(shop->getPriceLabel()), std::to_string(c.price));

        shop->buy_callback();  // one short
        EXPECT_EQ(data_->*c.counter, 999);
        EXPECT_EQ(data_->m_Gold, c.price - 1);

        // The gold changes with no notification posted, so the purchase has to check the profile
        // and not the amount last drawn.
        data_->m_Gold = c.price;
        shop->buy_callback();  // exactly enough
        EXPECT_EQ(data_->*c.counter, 1000);
        EXPECT_EQ(data_->m_Gold, 0);
        EXPECT_EQ(text(shop->getCountLabel(c.goods)), "1000");
        EXPECT_EQ(text(shop->getGoldLabel()), "0");
        EXPECT_EQ(data_->m_BulletLv, 0);
        shop->removeFromParent();
        EXPECT_EQ(storedInt(c.key), 1000);
        EXPECT_EQ(storedInt("m_Gold"), 0);
    }
}

TEST_F(ShopTest, TappingAGoodsThenBuyBuysIt) {
    data_->m_Gold = 6000;
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The revive item sits in the lower row, second column.
    tap(shop->goodPoint(1, 1));
    EXPECT_EQ(shop->getSelectedGoods(), 5);
    EXPECT_EQ(info(shop), "text 19");
    press(shop->getBuyItem());
    EXPECT_EQ(data_->m_rebornCount, 1);
    EXPECT_EQ(data_->m_Gold, 0);
}

// Choosing goods clicks; a purchase rings; a refused one is silent; the sound switch mutes both.
TEST_F(ShopTest, ScreenSoundsOfAPurchase) {
    struct Case {
        const char* what;
        int gold;
        bool soundOn;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {"bought", 6000, true, {"button.mp3", "purchase.mp3"}},
        {"refused", 10, true, {"button.mp3"}},
        {"bought with the sound off", 6000, false, {"button.mp3", "purchase.mp3"}},
    };
    for (const Case& c : cases) {
        data_->m_Gold = c.gold;
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        auto* audio = sky::AudioEngine::getInstance();
        audio->setEffectsVolume(c.soundOn ? 1.0f : 0.0f);
        // Drops whatever opening the shop requested, so that only the tap and the press count.
        audio->clearRequests();
        tap(shop->goodPoint(1, 1));
        press(shop->getBuyItem());
        std::vector<std::string> effects;
        for (const auto& r : audio->requests()) {
            if (r.kind != sky::AudioRequest::Kind::PlayEffect) continue;
            effects.push_back(r.file);
            // A muted effect is still recorded as a request. The file list is therefore the same
            // with the sound off, and only audible differs.
            EXPECT_EQ(r.audible, c.soundOn) << c.what << ": " << r.file;
        }
        EXPECT_EQ(effects, c.effects) << c.what;
        shop->removeFromParentAndCleanup(true);
        // The audio engine is shared, so the volume is put back for the next case and for later
        // tests.
        audio->setEffectsVolume(1.0f);
    }
}

// ShopUpdateGold redraws the gold and leaves the counters alone: after it the label for goods 3
// still reads 0 although the profile holds 5.
TEST_F(ShopTest, TheRefreshNotificationsRedrawOnlyALiveShop) {
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    data_->m_Gold = 77;
    data_->m_ChongCi3000Count = 5;
    sky::NotificationCenter* notes = sky::NotificationCenter::getInstance();
    notes->postNotification("ShopUpdateGold");
    EXPECT_EQ(text(shop->getGoldLabel()), "77");
    EXPECT_EQ(text(shop->getCountLabel(3)), "0");
    notes->postNotification("UpdateCount");
    EXPECT_EQ(text(shop->getCountLabel(3)), "5");

    const size_t withShop = notes->getObserverCount();
    shop->removeFromParent();
    step(2);  // the autorelease pool lets go of it
    // Both of the shop's observers must go with it. If one stayed, the posts below would call into
    // a destroyed layer.
    EXPECT_EQ(notes->getObserverCount(), withShop - 2);
    notes->postNotification("ShopUpdateGold");
    notes->postNotification("UpdateCount");
}

// The guide's flags change at most once per opening.
TEST_F(ShopTest, GuideFlagsAdvanceOnePerOpening) {
    // god and shop are m_FirstGodHelp and m_FirstShopHelp before opening, the After pair is their
    // state in memory, and the stored pair is what a reload finds. In the second case
    // m_FirstGodHelp turns true in memory but reads back as false.
    struct Case {
        bool god, shop;
        bool godAfter, shopAfter;
        bool storedGod, storedShop;
    } const cases[] = {
        {false, true, false, false, false, false},  // first visit: the shop flag is saved off
        {false, false, true, false, false, false},  // second visit: the guide ends in memory only
        {true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.god) + std::to_string(c.shop));
        data_->m_FirstGodHelp = c.god;
        data_->m_FirstShopHelp = c.shop;
        data_->SaveData();
        // Not openShop(), which would set m_FirstGodHelp and so override the first two cases.
        ShopLayer* shop = ShopLayer::create();
        ASSERT_NE(shop, nullptr);
        host_->addChild(shop, 20);
        EXPECT_EQ(data_->m_FirstGodHelp, c.godAfter);
        EXPECT_EQ(data_->m_FirstShopHelp, c.shopAfter);
        shop->removeFromParent();
        reloadProfile();
        EXPECT_EQ(data_->m_FirstGodHelp, c.storedGod);
        EXPECT_EQ(data_->m_FirstShopHelp, c.storedShop);
    }
}

TEST_F(ShopTest, HomeSwitchesBackToTheMenuButtonsOnce) {
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Kept as a point, so that the second tap does not need the button, which belongs to the shop
    // being removed.
    sky::Vec2 home = shop->getHomeItem()->convertToWorldSpaceAR(sky::Vec2::ZERO);
    tap(home);
    step(3);
    tap(home);  // a second press while the first animates
    stepSeconds(0.5f);
    EXPECT_TRUE(childrenOf<ShopLayer>(host_).empty());
    auto buttons = childrenOf<MainLayer>(host_);
    // Two accepted presses would leave two menu layers. ASSERT also guards the index below.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getLocalZOrder(), 20);
}

TEST_F(ShopTest, RestartStartsANewBattle) {
    ShopLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    press(shop->getRestartItem());
    sky::Scene* running = sky::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, scene_);
    EXPECT_NE(dynamic_cast<HelloWorld*>(running->getChildByTag(100)), nullptr);
}

// From the settlement the shop sits on the battle's scene layer; both exits work from there.
class ShopOverBattleTest : public ShopTest {
protected:
    HelloWorld* startBattle() {
        sky::Scene* scene = HelloWorld::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        sky::Director::getInstance()->replaceScene(scene);
        // Runs a frame so that the new scene is in place before a shop is put on its layer.
        step(1);
        return dynamic_cast<HelloWorld*>(scene->getChildByTag(100));
    }
};

TEST_F(ShopOverBattleTest, HomeLeavesTheMenuButtonsOnTheBattleLayer) {
    HelloWorld* battle = startBattle();
    ASSERT_NE(battle, nullptr);
    GameLayer::isDie = true;
    ShopLayer* shop = openShop(battle);
    ASSERT_NE(shop, nullptr);
    press(shop->getHomeItem());
    EXPECT_TRUE(childrenOf<ShopLayer>(battle).empty());
    auto buttons = childrenOf<MainLayer>(battle);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getLocalZOrder(), 20);
}

TEST_F(ShopOverBattleTest, RestartReplacesTheBattleWithAFreshOne) {
    HelloWorld* battle = startBattle();
    ASSERT_NE(battle, nullptr);
    sky::Scene* old = sky::Director::getInstance()->getRunningScene();
    GameLayer::isDie = true;
    ShopLayer* shop = openShop(battle);
    ASSERT_NE(shop, nullptr);
    press(shop->getRestartItem());
    sky::Scene* running = sky::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, old);
    EXPECT_NE(dynamic_cast<HelloWorld*>(running->getChildByTag(100)), nullptr);
    // The flag is static and outlives the old scene, so the restart itself has to clear it.
    EXPECT_FALSE(GameLayer::isDie);
    // The old battle's player left with its scene; the new one is the battle's player.
    ASSERT_NE(data_->m_Player, nullptr);
    // A pointer left over from the old battle would fail here, because a node that has left the
    // running scene is no longer running.
    EXPECT_TRUE(data_->m_Player->isRunning());
}

}  // namespace

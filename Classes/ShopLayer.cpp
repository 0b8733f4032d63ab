/*
 * Sells bullet upgrades and five counted items for the gold kept in VexData. init builds the
 * screen and selects goods 0; a press on a cell goes to showGoodInfo, which stores the index that
 * IsGoldEnough and buy_callback work from. A purchase changes the level or count and the gold in
 * the profile, refreshes the labels and saves. Index 0 means the bullet upgrade throughout, while
 * goods 1 to 5 sit at index minus one in kItems and m_pCountLabels. Two notifications make the
 * shop read gold and counts again. Both exits share m_Leaving.
 */
#include "ShopLayer.h"
#include "ConfigIds.h"
#include "GameInt.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BaseDef.h"
#include "HelloWorld.h"
#include "MainLayer.h"
#include "MainMenuScene.h"
#include "MaskingLayer.h"
#include "PlaneData.h"
#include "PlaneKinds.h"
#include "Player.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

// One row feeds the shelf, the details panel and the purchase. The counter is a pointer to member
// naming the VexData field that a purchase raises, column and row are the cell given to goodPoint,
// and text is the id of the description in the config data.
struct Goods {
    const char* frame;
    int column;
    int row;
    int VexData::*counter;
    int price;
    unsigned text;
};

// Goods 1..5; goods 0, the bullet upgrade, has its own picture, price and text.
constexpr Goods kItems[5] = {
    {"60020.png", 1, 0, &VexData::m_ChongCiCount, 1000, Config_GoodsText},
    {"60021.png", 2, 0, &VexData::m_ChongCi1500Count, 400, Config_GoodsText + 1},
    {"60022.png", 3, 0, &VexData::m_ChongCi3000Count, 600, Config_GoodsText + 2},
    {"60017.png", 0, 1, &VexData::m_HeDanCount, 800, Config_GoodsText + 3},
    {"60019.png", 1, 1, &VexData::m_rebornCount, 6000, Config_GoodsText + 4},
};

sky::LabelAtlas* digitLabel(int value) { return CreateDigitLabel(std::to_string(value)); }

// Accepts a null label, so callers need not check whether the label could be created.
void setNumber(sky::LabelAtlas* label, int value) {
    if (label) label->setString(std::to_string(value));
}

// The bullet picture of the selected plane at its display level.
std::string bulletPicture() {
    VexData* data = VexData::GetInstance();
    BulletInfo info;
    data->GetBulletInfo(info);
    char name[64];
    // bulletArt serves as the format and must take exactly one int. Picture numbers start at 1, so
    // display level 0 asks for picture 1.
    std::snprintf(name, sizeof name, kPlaneKinds[static_cast<size_t>(data->GetPlaneIndex())].bulletArt,
                  info.m_DisplayLv + 1);
    return name;
}

// The description comes from a data file, so it never reaches printf as a format: each "%d"
// takes the next number, "%%" is a percent sign, anything else is kept as written.
std::string formatNumbers(const char* text, int first, int second) {
    // With 12 and 15, the text "%d to %d, 5%%" becomes "12 to 15, 5%". A third "%d" finds no
    // number left and stays as text.
    const int values[2] = {first, second};
    int used = 0;
    std::string out;
    // Reading p[1] stays inside the string, because at the last character it is the terminator.
    // That matches neither pair, so a single percent sign at the end is copied.
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            // Steps over the second sign; otherwise "%%d" would go on to match "%d" and use up a
            // number.
            ++p;
        } else if (p[0] == '%' && p[1] == 'd' && used < 2) {
            out += std::to_string(values[used++]);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The first bullet pictures are a few pixels wide: the upgrade button answers over a whole
// goods cell (88 x 88 on screen at its scale 0.5), its picture centred in it.
void fitBulletButton(sky::MenuItemSprite* item) {
    sky::Node* picture = item->getNormalImage();
    if (!picture) return;
    const sky::Size size = picture->getContentSize();
    // A picture larger than 176 keeps its own size. One of 20 x 40 gets a 176 x 176 box and is
    // moved by 78 and 68. This has to be repeated after each change of picture, as buy_callback
    // does, since the new one has its own size.
    const sky::Size box{std::max(176.0f, size.width), std::max(176.0f, size.height)};
    item->setContentSize(box);
    picture->setPosition((box.width - size.width) / 2, (box.height - size.height) / 2);
}

sky::MenuItemSprite* frameButton(const char* normal, const char* pressed, sky::MenuCallback callback) {
    return sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName(normal),
                                       sky::Sprite::createWithSpriteFrameName(pressed), std::move(callback));
}

// A frame that can't be found only leaves a gap; the screen is still built.
void addSprite(sky::Node* parent, const char* frame, sky::Vec2 at, int z) {
    if (sky::Sprite* sprite = sky::Sprite::createWithSpriteFrameName(frame)) {
        sprite->setPosition(at);
        parent->addChild(sprite, z);
    }
}

}  // namespace

int ShopLayer::GetBulletPrice(int level) {
    const float l = static_cast<float>(level);
    // Level 1 gives 21.7 * 25 = 542.5, cut to 542; level 2 gives 46.8 * 25 = 1170.
    const int p = SaturateToInt((1.7f * l * l + 20.0f * l) * 25.0f);
    // Integer division drops the last two digits, so prices are whole hundreds: 542 becomes 500
    // and 1170 becomes 1100.
    return p / 100 * 100;
}

int ShopLayer::GetGoodsPrice(int index) { return index >= 1 && index <= 5 ? kItems[index - 1].price : 0; }

bool ShopLayer::init() {
    if (!sky::Layer::init()) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const sky::Vec2 origin = director->getVisibleOrigin();
    VexData* data = VexData::GetInstance();

    setAnchorPoint(sky::Vec2::ZERO);

    // The two flags work in opposite senses: m_FirstShopHelp is true while its guide is still due,
    // m_FirstGodHelp is true once its guide has been shown. Starting from true and false, the
    // first opening shows guide 4, the second shows guide 3, and later ones show none.
    if (!data->m_FirstGodHelp && data->m_FirstShopHelp) {
        data->m_FirstShopHelp = false;
        data->SaveData();
        if (MaskingLayer* guide = MaskingLayer::create(4)) addChild(guide, 1000);
    } else if (!data->m_FirstGodHelp) {
        if (MaskingLayer* guide = MaskingLayer::create(3)) addChild(guide, 1000);
        // Memory only: it reaches storage with the next save.
        data->m_FirstGodHelp = true;
    }

    sky::NotificationCenter* notes = sky::NotificationCenter::getInstance();
    // Clears earlier registrations so that no notification is handled twice. It has to run before
    // showGoods, which adds the UpdateCount observer; placed after it, this call would remove that
    // observer again.
    notes->removeAllObservers(this);
    notes->addObserver(this, &ShopLayer::ShopUpdateGold, "ShopUpdateGold");

    addSprite(this, "shop01.png", {size.width / 2, size.height - 40}, 1);
    addSprite(this, "shop02.png", {size.width / 2, size.height - 220}, 1);
    addSprite(this, "shop03.png", {size.width / 2, size.height / 2 - 45}, 1);
    addSprite(this, "60010.png", {size.width / 2 + 100, size.height - 40}, 10);

    m_pGoldLabel = digitLabel(data->m_Gold);
    if (m_pGoldLabel) {
        m_pGoldLabel->setPosition(size.width - 180, size.height - 60);
        m_pGoldLabel->setScale(1.6f);
        addChild(m_pGoldLabel, 10);
    }

    showGoods();

    m_pPreview = sky::Sprite::createWithSpriteFrameName("60024.png");
    if (m_pPreview) {
        m_pPreview->setPosition(85, size.height - 220);
        m_pPreview->setScale(0.5f);
        addChild(m_pPreview, 3);
    }

    // Not wrapped in clicking, unlike the other buttons: buy_callback plays the purchase sound
    // itself, and only when the purchase goes through.
    m_pBuyItem = frameButton("b_goumai01.png", "b_goumai02.png", [this](sky::Ref*) { buy_callback(); });
    m_pHomeItem = frameButton("b_shouye01.png", "b_shouye01.png",
                              ScreenSounds::clicking([this](sky::Ref* s) { mainmenu(s); }));
    m_pRestartItem = frameButton("b_chongxinkaishi01.png", "b_chongxinkaishi02.png",
                                 ScreenSounds::clicking([this](sky::Ref* s) { restartgame(s); }));
    // These three are required, so init fails without them, whereas a missing label or picture is
    // tolerated.
    if (!m_pBuyItem || !m_pHomeItem || !m_pRestartItem) return false;
    m_pBuyItem->setPosition(550, 730);
    m_pHomeItem->setPosition(size.width / 2 - 250, 65);
    m_pRestartItem->setPosition(size.width / 2, 130);
    sky::Menu* buttons = sky::Menu::create({m_pBuyItem, m_pHomeItem, m_pRestartItem});
    if (!buttons) return false;
    buttons->setPosition(origin);
    addChild(buttons, 3);

    // The settlement screen's shop slot, shown inactive here.
    addSprite(this, "b_dongjie.png", {size.width / 2 + 250, 65}, 0);

    // Comes last, as it fills the frame, the preview and the labels made above. Each of them is
    // checked for null, so an earlier call would quietly leave them unset.
    showGoodInfo(0);
    return true;
}

sky::Vec2 ShopLayer::goodPoint(int column, int row) const {
    // Cells are 142 apart across and 138 down, with row 0 at the top: column 2, row 0 is at (389,
    // 518) and column 1, row 1 at (247, 380).
    return sky::Vec2{105.0f + 142.0f * column, 518.0f - 138.0f * row};
}

void ShopLayer::showGoods() {
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const sky::Vec2 origin = director->getVisibleOrigin();
    VexData* data = VexData::GetInstance();
    const sky::Vec2 bulletCell = goodPoint(0, 0);

    // The item shows its one picture pressed or not; a null pressed image does just that, and
    // the picture can later be swapped without a second slot pointing at it.
    m_pBulletItem = sky::MenuItemSprite::create(
        sky::Sprite::create(bulletPicture()), nullptr,
        ScreenSounds::clicking([this](sky::Ref* s) { goodChoose_callback(s, 0); }));
    // Collects the buttons that could be created, so one menu holds the whole shelf and a failed
    // one is simply left out.
    std::vector<sky::MenuItem*> items;
    if (m_pBulletItem) {
        fitBulletButton(m_pBulletItem);
        m_pBulletItem->setScale(0.5f);
        m_pBulletItem->setPosition(bulletCell + sky::Vec2{5, 5});
        items.push_back(m_pBulletItem);
    }

    if (sky::Sprite* lv = sky::Sprite::createWithSpriteFrameName("LV.png")) {
        lv->setPosition(bulletCell + sky::Vec2{-5, -30});
        lv->setScale(0.7f);
        addChild(lv, 10);
    }
    // Levels are stored from 0 and shown from 1.
    m_pLevelLabel = digitLabel(data->GetPlayerBulletLv() + 1);
    if (m_pLevelLabel) {
        m_pLevelLabel->setPosition(bulletCell + sky::Vec2{10, -40});
        addChild(m_pLevelLabel, 10);
    }

    for (int i = 0; i < 5; ++i) {
        const Goods& goods = kItems[i];
        const sky::Vec2 cell = goodPoint(goods.column, goods.row);
        // A separate value for the lambda to copy; it must not refer to the loop variable, which
        // is gone by the time of a press.
        const int index = i + 1;
        sky::MenuItemSprite* item = sky::MenuItemSprite::create(
            sky::Sprite::createWithSpriteFrameName(goods.frame), nullptr,
            ScreenSounds::clicking([this, index](sky::Ref* s) { goodChoose_callback(s, index); }));
        if (item) {
            item->setPosition(cell);
            items.push_back(item);
        }
        // Created even at a count of 0, so that a later purchase has a label to update.
        m_pCountLabels[i] = digitLabel(data->*goods.counter);
        if (m_pCountLabels[i]) {
            m_pCountLabels[i]->setPosition(cell + sky::Vec2{0, -45});
            addChild(m_pCountLabels[i], 10);
        }
    }
    if (sky::Menu* menu = sky::Menu::createWithArray(items)) {
        menu->setPosition(origin);
        addChild(menu, 3);
    }
    // Between the goods panel and the goods, moved by showGoodInfo.
    m_pSelectFrame = sky::Sprite::createWithSpriteFrameName("shop_select.png");
    if (m_pSelectFrame) addChild(m_pSelectFrame, 2);

    m_pInfoLabel = sky::Label::createWithSystemFont("", "Arial.ttf", 24);
    if (m_pInfoLabel) {
        m_pInfoLabel->setAnchorPoint(sky::Vec2::ANCHOR_MIDDLE);
        // A fixed width of 270 wraps the description, and height 0 lets it grow by as many lines
        // as it needs.
        m_pInfoLabel->setDimensions(270, 0);
        m_pInfoLabel->setPosition(origin.x + size.width / 2 + 30, origin.y + 720);
        addChild(m_pInfoLabel, 1000);
    }
    // The 0 is replaced when init selects goods 0.
    m_pPriceLabel = digitLabel(0);
    if (m_pPriceLabel) {
        m_pPriceLabel->setPosition(size.width / 2 - 85, origin.y + 760);
        addChild(m_pPriceLabel, 10);
    }

    sky::NotificationCenter::getInstance()->addObserver(this, &ShopLayer::UpdateCount, "UpdateCount");
}

void ShopLayer::goodChoose_callback(sky::Ref* /*sender*/, int index) { showGoodInfo(index); }

void ShopLayer::showGoodInfo(int index) {
    // Keeps m_SelectedGoods within 0 to 5, which buy_callback relies on when it indexes kItems and
    // m_pCountLabels without a check.
    if (index < 0 || index > 5) return;
    m_SelectedGoods = index;
    if (m_pSelectFrame)
        m_pSelectFrame->setPosition(index == 0 ? goodPoint(0, 0)
                                               : goodPoint(kItems[index - 1].column, kItems[index - 1].row));
    if (index == 0) {
        // Bullet pictures are set by file name, while the other goods use sprite frames, hence the
        // two ways of changing the same preview.
        if (m_pPreview) SetSpirteTexture(m_pPreview, bulletPicture().c_str());
        showBulletInfo();
        return;
    }
    const Goods& goods = kItems[index - 1];
    if (m_pPreview) m_pPreview->setSpriteFrame(goods.frame);
    if (m_pInfoLabel) m_pInfoLabel->setString(VexData::GetInstance()->GetConfigData_String(goods.text));
    // The charged amount, so the label never promises a price the buy does not take.
    setNumber(m_pPriceLabel, goods.price);
}

// Description and price of the next bullet upgrade, from the level in use.
void ShopLayer::showBulletInfo() {
    VexData* data = VexData::GetInstance();
    const int lv = data->GetPlayerBulletLv();
    if (m_pInfoLabel) {
        // An upgrade text needs a next level to compare with, so at the selected plane's cap a
        // fixed text takes its place.
        if (lv < data->m_BulletLvMax[data->GetPlaneIndex()]) {
            PlaneData plane;
            plane.LoadData(3);
            // What the bullets deal at this level and at the next one.
            const int cur = Player::BulletDamage(plane, lv);
            const int next = Player::BulletDamage(plane, lv + 1);
            m_pInfoLabel->setString(
                formatNumbers(data->GetConfigData_String(Config_BulletUpgradeText), cur, next));
        } else {
            m_pInfoLabel->setString(data->GetConfigData_String(Config_BulletAtCapText));
        }
    }
    // The price belongs to the level to be bought, not the one in use: level 0 shows
    // GetBulletPrice(1), which is 500.
    setNumber(m_pPriceLabel, GetBulletPrice(lv + 1));
}

bool ShopLayer::IsGoldEnough() {
    VexData* data = VexData::GetInstance();
    // Prices the level the purchase would reach. buy_callback raises the level before charging, so
    // the check and the charge use the same figure. Gold exactly equal to the price is enough.
    const int price = m_SelectedGoods == 0 ? GetBulletPrice(SaturatingAdd(data->m_BulletLv, 1))
                                           : GetGoodsPrice(m_SelectedGoods);
    return data->m_Gold >= price;
}

void ShopLayer::buy_callback() {
    VexData* data = VexData::GetInstance();
    // Both refusals stand before the first change, so a refused purchase leaves level, count and
    // gold as they were.
    if (m_SelectedGoods == 0 && data->m_BulletLv >= data->m_BulletLvMax[data->GetPlaneIndex()]) return;
    if (!IsGoldEnough()) return;

    if (m_SelectedGoods == 0) {
        // Raised before the charge below, which looks up the price of the new level. From level 0
        // with 600 gold, the level becomes 1, the price is 500 and 100 gold remains.
        data->m_BulletLv += 1;
        const std::string picture = bulletPicture();
        if (m_pPreview) SetSpirteTexture(m_pPreview, picture.c_str());
        if (m_pBulletItem) {
            // Only the normal image is replaced, as the button has no pressed one; the box is then
            // fitted around the new picture.
            m_pBulletItem->setNormalImage(sky::Sprite::create(picture));
            fitBulletButton(m_pBulletItem);
        }
        data->m_Gold -= GetBulletPrice(data->m_BulletLv);
        setNumber(m_pLevelLabel, data->m_BulletLv + 1);
        showBulletInfo();
    } else {
        const Goods& goods = kItems[m_SelectedGoods - 1];
        data->*goods.counter += 1;
        // The same table entry that IsGoldEnough read through GetGoodsPrice, so the amount checked
        // is the amount taken.
        data->m_Gold -= goods.price;
        setNumber(m_pCountLabels[m_SelectedGoods - 1], data->*goods.counter);
    }
    // One save after both the goods and the gold have changed, so neither is stored without the
    // other.
    data->SaveData();
    setNumber(m_pGoldLabel, data->m_Gold);
    ScreenSounds::purchase();  // a refused purchase returned above, silent
}

// Reads the gold from the profile and ignores the sender, so whoever posts the notification must
// update VexData first.
void ShopLayer::ShopUpdateGold(sky::Ref* /*sender*/) {
    setNumber(m_pGoldLabel, VexData::GetInstance()->m_Gold);
}

void ShopLayer::UpdateCount(sky::Ref* /*sender*/) {
    VexData* data = VexData::GetInstance();
    // Labels and kItems share the same order, so one index serves both.
    for (int i = 0; i < 5; ++i) setNumber(m_pCountLabels[i], data->*kItems[i].counter);
}

void ShopLayer::UpdateShopUI(sky::Ref* sender) {
    ShopUpdateGold(sender);
    UpdateCount(sender);
}

sky::LabelAtlas* ShopLayer::getCountLabel(int goods) const {
    // The bullet upgrade shows a level instead of a count, so goods 0 gives null like any index
    // out of range.
    return goods >= 1 && goods <= 5 ? m_pCountLabels[goods - 1] : nullptr;
}

void ShopLayer::runPressAnimation(sky::Node* item, void (ShopLayer::*then)()) {
    if (!item) return;
    // The exit runs 0.3 seconds after the press, at the end of the sequence. Nothing blocks
    // another press in that time, so several sequences may reach their callback; m_Leaving lets
    // only one of them through.
    item->runAction(sky::Sequence::create({sky::ScaleTo::create(0.1f, 1.1f), sky::ScaleTo::create(0.1f, 0.9f),
                                           sky::ScaleTo::create(0.1f, 1.0f),
                                           sky::CallFunc::create([this, then] { (this->*then)(); })}));
}

void ShopLayer::mainmenu(sky::Ref* /*sender*/) {
    runPressAnimation(m_pHomeItem, &ShopLayer::mainmenu_callback);
}

void ShopLayer::mainmenu_callback() {
    if (m_Leaving) return;
    // Set before the switch, so a second sequence that ends later returns at the check above.
    m_Leaving = true;
    // The parent is the menu scene's layer, or the battle's when the settlement opened the shop.
    SwitchPanel<MainLayer>(this);
}

void ShopLayer::restartgame(sky::Ref* /*sender*/) {
    runPressAnimation(m_pRestartItem, &ShopLayer::restartgame_callback);
}

void ShopLayer::restartgame_callback() {
    if (m_Leaving) return;
    sky::Director* director = sky::Director::getInstance();
    // The new battle is built before anything is given up. If that fails, m_Leaving is still
    // false, so the shop stays open and both exits can be tried again.
    sky::Scene* battle = HelloWorld::createScene();
    if (!battle) {
        SKY_ERROR_LINE();
        return;
    }
    m_Leaving = true;
    director->replaceScene(battle);
}

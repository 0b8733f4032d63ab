/*
 * Builds the battle HUD and keeps it in step with VexData along two paths. Boss bar, distance and
 * item counts are read again on each update, while score and gold are redrawn when the
 * notifications observed since init arrive. The widgets are children held through plain pointers,
 * and the refreshes skip those that could not be created. The pause button leads to pauseCallback,
 * which stops the director and the music and lays the pause panel over the HUD's parent.
 */
#include "FightLayer.h"

#include <algorithm>

#include "BaseDef.h"
#include "Battle.h"
#include "Boss.h"
#include "PauseLayer.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Menu.h"

namespace {

sky::LabelAtlas* makeDigits(sky::Node* parent, sky::Vec2 anchor, sky::Vec2 position) {
    sky::LabelAtlas* label = CreateDigitLabel("0");
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

void setDigits(sky::LabelAtlas* label, int value) {
    if (label) label->setNumber(value);
}

// Rounds down, so 375 of 500 gives 75, while 1 of 250 gives 0: a shown but empty bar, unlike the
// hidden one that -1 stands for. Negative health clamps to 0 and health above the maximum to 100.
int bossHpPercent(int hp, int hpMax) {
    // A table without "HP" gives a maximum of 0: no bar rather than a division by zero.
    if (hpMax <= 0) return -1;
    // Widened before multiplying, since hp * 100 would overflow a 32-bit int from 21,474,837 on.
    const long long percent = static_cast<long long>(hp) * 100 / hpMax;
    return static_cast<int>(std::clamp(percent, 0LL, 100LL));
}

// A node's visibility is a plain flag: setting it to what it is changes nothing.
void showIf(sky::Node* node, bool shown) {
    if (node->isVisible() != shown) node->setVisible(shown);
}

void addSprite(sky::Node* parent, const char* frame, sky::Vec2 position) {
    sky::Sprite* sprite = sky::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    parent->addChild(sprite);
}

}  // namespace

inline void FightLayer::showBossHP(const VexData& data) {
    if (!m_BossHpBg || !m_BossHpBar) return;
    const Boss* boss = data.m_Boss;
    // A missing boss takes the same -1 path as a missing maximum, so the bar disappears on the
    // first refresh after the boss is gone from VexData.
    const int percent = boss ? bossHpPercent(boss->getHP(), boss->getHPMax()) : -1;
    showIf(m_BossHpBg, percent >= 0);
    showIf(m_BossHpBar, percent >= 0);
    if (percent >= 0) m_BossHpBar->setPercentage(static_cast<float>(percent));
}

inline void FightLayer::showItemCounts(const VexData& data) {
    for (UseItemLayer* button : m_ItemLayers)
        if (button) button->UpdateUI(data);
}

FightLayer::~FightLayer() { Battle::current().forgetHud(this); }

bool FightLayer::init() {
    if (!sky::Layer::init()) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const sky::Vec2 origin = director->getVisibleOrigin();
    const float w = size.width;
    const float h = size.height;

    addSprite(this, "game_02.png", sky::Vec2{80.0f, h - 40.0f});
    addSprite(this, "game_M.png", sky::Vec2{w - 35.0f, h - 35.0f});
    for (float x : {60.0f, 160.0f, 260.0f}) addSprite(this, "game_01.png", sky::Vec2{x, 50.0f});

    m_GoldLabel = makeDigits(this, sky::Vec2{0.0f, 0.5f}, sky::Vec2{origin.x + 45.0f, h - 56.0f});
    m_ScoreLabel = makeDigits(this, sky::Vec2{0.0f, 0.5f}, sky::Vec2{origin.x + 45.0f, h - 20.0f});
    // Right-aligned: the distance grows to the left of its unit sign.
    m_DistanceLabel = makeDigits(this, sky::Vec2{1.0f, 0.5f}, sky::Vec2{w - 70.0f, h - 35.0f});

    m_PauseItem = sky::MenuItemSprite::create(
        sky::Sprite::createWithSpriteFrameName("b_zanting01.png"),
        sky::Sprite::createWithSpriteFrameName("b_zanting02.png"),
        ScreenSounds::clicking([this](sky::Ref* sender) { pauseCallback(sender); }));
    if (sky::Menu* menu = m_PauseItem ? sky::Menu::create({m_PauseItem}) : nullptr) {
        m_PauseItem->setPosition(sky::Vec2{w - 60.0f, 40.0f});
        menu->setPosition(origin);
        addChild(menu, 1);
    } else {
        // With no menu to hold the item nothing here keeps it alive, so getPauseItem has to return
        // null rather than a stale pointer.
        m_PauseItem = nullptr;
    }

    // The index serves as item type, as array slot and as column: x is 110, 210 and 310. A button
    // that fails to be created leaves its slot null and the others in place.
    for (int i = 0; i < 3; ++i) {
        UseItemLayer* button = UseItemLayer::create();
        if (!button) continue;
        button->SetItemInfo(static_cast<UseItemType>(i));
        button->setPosition(sky::Vec2{100.0f * static_cast<float>(i) + 110.0f, 100.0f});
        addChild(button, 100);
        m_ItemLayers[i] = button;
    }

    buildBossBar(origin, size);

    sky::NotificationCenter* center = sky::NotificationCenter::getInstance();
    center->addObserver(this, &FightLayer::UpdateScore, "UpdateScore");
    center->addObserver(this, &FightLayer::UpdateMoney, "UpdateMoney");
    scheduleUpdate();
    return true;
}

void FightLayer::buildBossBar(sky::Vec2 origin, sky::Size size) {
    m_BossHpBg = sky::Sprite::createWithSpriteFrameName("BOSS_hp01.png");
    m_BossHpBar = sky::ProgressTimer::create(sky::Sprite::createWithSpriteFrameName("BOSS_hp02.png"));
    // Background and bar exist together or not at all, so neither is shown alone.
    if (!m_BossHpBg || !m_BossHpBar) {
        m_BossHpBg = nullptr;
        m_BossHpBar = nullptr;
        return;
    }
    const sky::Vec2 at{origin.x + size.width * 0.5f,
                       origin.y + size.height - m_BossHpBg->getContentSize().height * 0.5f};
    m_BossHpBar->setType(sky::ProgressTimer::Type::Bar);
    // With the midpoint at the left edge and change along x only, the bar empties toward the left
    // at full height.
    m_BossHpBar->setMidpoint(sky::Vec2{0.0f, 0.5f});
    m_BossHpBar->setBarChangeRate(sky::Vec2{1.0f, 0.0f});
    m_BossHpBar->setPercentage(30.0f);
    m_BossHpBg->setPosition(at);
    m_BossHpBar->setPosition(at);
    addChild(m_BossHpBg);
    addChild(m_BossHpBar);
    // Hidden until showBossHP finds a boss, which also replaces the starting 30 percent.
    m_BossHpBg->setVisible(false);
    m_BossHpBar->setVisible(false);
}

// Null for a type outside 0 to 2 and also for a button that init could not create, so callers must
// check.
UseItemLayer* FightLayer::getItemLayer(UseItemType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < 3 ? m_ItemLayers[i] : nullptr;
}

void FightLayer::stopObserving() {
    sky::NotificationCenter* center = sky::NotificationCenter::getInstance();
    center->removeObserver(this, "UpdateScore");
    center->removeObserver(this, "UpdateMoney");
}

void FightLayer::update(float /*dt*/) {
    // The three refreshes inline: a call between exported functions cannot be. Nothing they
    // do replaces the data instance, so it is read once.
    const VexData& data = *VexData::GetInstance();
    showBossHP(data);
    setDigits(m_DistanceLabel, data.m_CurDistance);
    showItemCounts(data);
}

// The sender is ignored and the number is read from VexData, so a poster has to store the new
// score before posting.
void FightLayer::UpdateScore(sky::Ref* /*sender*/) {
    setDigits(m_ScoreLabel, VexData::GetInstance()->m_CurScore);
}

void FightLayer::UpdateMoney(sky::Ref* /*sender*/) {
    setDigits(m_GoldLabel, VexData::GetInstance()->m_CurGold);
}

int FightLayer::BossHpPercent(int hp, int hpMax) { return bossHpPercent(hp, hpMax); }

void FightLayer::UpdateBossHP() { showBossHP(*VexData::GetInstance()); }

void FightLayer::updateItemUI() { showItemCounts(*VexData::GetInstance()); }

void FightLayer::pauseCallback(sky::Ref* /*sender*/) {
    sky::Node* parent = getParent();
    if (!parent) return;
    // Without a panel there would be no way to resume: the battle then goes on unpaused.
    PauseLayer* panel = PauseLayer::create();
    if (!panel) {
        SKY_ERROR_LINE();
        return;
    }
    sky::Director::getInstance()->pause();
    // GameApplication's background hook will then find no music playing, so returning to the
    // foreground does not restart it under the panel.
    sky::AudioEngine::getInstance()->pauseBackgroundMusic();
    parent->addChild(panel, 20);
}

#include "FightLayer.h"

#include <algorithm>
#include <string>

#include "Boss.h"
#include "VexData.h"

namespace {

sky::LabelAtlas* makeDigits(sky::Node* parent, sky::Vec2 anchor, sky::Vec2 position) {
    sky::LabelAtlas* label = sky::LabelAtlas::create("0", "UI/shuzi1.png", 15, 19, '0');
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

void setDigits(sky::LabelAtlas* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

bool FightLayer::init() {
    if (!sky::Layer::init()) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const sky::Vec2 origin = director->getVisibleOrigin();

    m_GoldLabel = makeDigits(this, sky::Vec2{0.0f, 0.5f}, sky::Vec2{origin.x + 45.0f, size.height - 56.0f});
    m_ScoreLabel = makeDigits(this, sky::Vec2{0.0f, 0.5f}, sky::Vec2{origin.x + 45.0f, size.height - 20.0f});
    m_DistanceLabel = makeDigits(this, sky::Vec2{1.0f, 0.5f}, sky::Vec2{size.width - 70.0f, size.height - 35.0f});

    m_BossHpBg = sky::Sprite::createWithSpriteFrameName("BOSS_hp01.png");
    sky::Sprite* fill = sky::Sprite::createWithSpriteFrameName("BOSS_hp02.png");
    m_BossHpBar = fill ? sky::ProgressTimer::create(fill) : nullptr;
    if (m_BossHpBg && m_BossHpBar) {
        const sky::Vec2 at{origin.x + size.width * 0.5f,
                           origin.y + size.height - m_BossHpBg->getContentSize().height * 0.5f};
        m_BossHpBar->setType(sky::ProgressTimer::Type::Bar);
        m_BossHpBar->setMidpoint(sky::Vec2{0.0f, 0.5f});
        m_BossHpBar->setBarChangeRate(sky::Vec2{1.0f, 0.0f});
        m_BossHpBar->setPercentage(30.0f);
        m_BossHpBg->setPosition(at);
        m_BossHpBar->setPosition(at);
        addChild(m_BossHpBg);
        addChild(m_BossHpBar);
        m_BossHpBg->setVisible(false);
        m_BossHpBar->setVisible(false);
    } else {
        m_BossHpBg = nullptr;
        m_BossHpBar = nullptr;
    }

    sky::NotificationCenter* center = sky::NotificationCenter::getInstance();
    center->addObserver(this, &FightLayer::UpdateScore, "UpdateScore");
    center->addObserver(this, &FightLayer::UpdateMoney, "UpdateMoney");
    scheduleUpdate();
    return true;
}

void FightLayer::stopObserving() {
    sky::NotificationCenter* center = sky::NotificationCenter::getInstance();
    center->removeObserver(this, "UpdateScore");
    center->removeObserver(this, "UpdateMoney");
}

void FightLayer::update(float /*dt*/) {
    UpdateBossHP();
    setDigits(m_DistanceLabel, VexData::GetInstance()->m_CurDistance);
    updateItemUI();
}

void FightLayer::UpdateScore(sky::Ref* /*sender*/) {
    setDigits(m_ScoreLabel, VexData::GetInstance()->m_CurScore);
}

void FightLayer::UpdateMoney(sky::Ref* /*sender*/) {
    setDigits(m_GoldLabel, VexData::GetInstance()->m_CurGold);
}

int FightLayer::BossHpPercent(int hp, int hpMax) {
    // A table without "HP" gives a maximum of 0: no bar rather than a division by zero.
    if (hpMax <= 0) return -1;
    const long long percent = static_cast<long long>(hp) * 100 / hpMax;
    return static_cast<int>(std::clamp(percent, 0LL, 100LL));
}

void FightLayer::UpdateBossHP() {
    if (!m_BossHpBg || !m_BossHpBar) return;
    m_BossHpBg->setVisible(false);
    m_BossHpBar->setVisible(false);
    Boss* boss = VexData::GetInstance()->m_Boss;
    if (!boss) return;
    const int percent = BossHpPercent(boss->getHP(), boss->getHPMax());
    if (percent < 0) return;
    m_BossHpBg->setVisible(true);
    m_BossHpBar->setVisible(true);
    m_BossHpBar->setPercentage(static_cast<float>(percent));
}

void FightLayer::updateItemUI() {
    // TODO(battle): the item buttons come with the full HUD.
}

/*
 * Keeps a flying craft's hit points, health bar, score payout and drops in step. loadData scales
 * the craft's row by the current stage, hurt subtracts from the result, and reaching zero leads
 * through die to DropItem, which hands new items to the item controller. A craft starts out not
 * alive, so hurt does nothing until reset has run. UpdateUI redraws the bar from _hp and the
 * maximum after each load or hit.
 */
#include "AirCraft.h"
#include "ConfigIds.h"
#include "GameInt.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "BaseDef.h"
#include "GameControllers.h"
#include "VexData.h"

int AirCraft::ToGameInt(double value) { return SaturateToInt(value); }

// Growth is linear in the stage: level 5 with growth 0.1 gives 1.5, and level 0 gives exactly 1,
// leaving the row's numbers unscaled.
double AirCraft::StageFactor(float growth) {
    return static_cast<double>(static_cast<float>(VexData::GetInstance()->m_CurLevel) * growth) + 1.0;
}

bool AirCraft::init() {
    if (!GameEntity::init()) return false;
    setHPMax(0);

    _hpBarBack = sky::Sprite::createWithSpriteFrameName("bing_hp02.png");
    addChild(_hpBarBack, 0);

    _hpBar = sky::ProgressTimer::create(sky::Sprite::createWithSpriteFrameName("bing_hp01.png"));
    _hpBar->setType(sky::ProgressTimer::Type::Bar);
    _hpBar->setMidpoint(sky::Vec2{0.0f, 0.5f});
    _hpBar->setBarChangeRate(sky::Vec2{1.0f, 0.0f});
    _hpBar->setPercentage(30.0f);
    addChild(_hpBar, 0);

    _hpBarBack->setPosition(0.0f, -70.0f);
    _hpBar->setPosition(0.0f, -70.0f);
    _hpBarBack->setScale(0.8f);
    return true;
}

void AirCraft::UpdateUI() {
    if (!_hpBar || !_hpBarBack) return;
    const int hpMax = getHPMax();
    // A maximum of 0 or less (a row without "HP") has no meaningful fraction to show.
    if (_hp <= 0 || _hp == hpMax || hpMax <= 0) {
        _hpBar->setVisible(false);
        _hpBarBack->setVisible(false);
        return;
    }
    // Widened before multiplying, since _hp * 100 overflows a 32-bit int above 21,474,836. The
    // division drops the fraction, so 1 of 300 shows an empty but visible bar.
    const int64_t percent = static_cast<int64_t>(_hp) * 100 / hpMax;
    _hpBar->setVisible(true);
    _hpBarBack->setVisible(true);
    _hpBar->setPercentage(static_cast<float>(std::clamp<int64_t>(percent, 0, 100)));
}

bool AirCraft::hurt(float damage) {
    // Keeps a second hit from running die again and paying score and drops twice.
    if (!alive()) return false;
    // Truncation makes a fraction of a point fatal: 10 hit points less 9.5 leave 0.5, which
    // becomes 0.
    _hp = ToGameInt(static_cast<float>(_hp) - damage);
    if (_hp <= 0) {
        die();
    } else {
        sky::AudioEngine::getInstance()->playEffect("hit.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    UpdateUI();
    return true;
}

void AirCraft::die() {
    ControllerManager::getInstance()->AddArmtureOnAir(this, "30032");
    _isAlive = false;
    sky::AudioEngine::getInstance()->playEffect("explodeEffect.mp3", false, 1.0f, 0.0f, 1.0f);
    // Added before the notification, so an observer that reads m_CurScore finds the new total.
    VexData::GetInstance()->m_CurScore += _score;
    sky::NotificationCenter::getInstance()->postNotification("UpdateScore");
    DropItem();
}

bool AirCraft::loadData() {
    _data.LoadData(_dataIndex);
    const double factor = StageFactor(_data.Power);
    _hp = ToGameInt(static_cast<float>(_data.HP) * factor);
    // Current and maximum start equal, which makes UpdateUI hide the bar until the first damage.
    setHPMax(getHP());
    // Scaled in place inside _data: repeating this without a fresh LoadData would compound the
    // factor.
    _data.Attack = ToGameInt(static_cast<float>(_data.Attack) * factor);
    UpdateUI();
    return true;
}

bool AirCraft::reset() {
    _isAlive = true;
    return loadData();
}

void AirCraft::move(float dist, float dt) { forward(dist); }

void AirCraft::DropItem() {
    int count[6] = {};
    count[DropGold] = GetRandValue<int>(3);
    count[DropGlass] = GetRandValue<int>(2);
    // Gold makes up for a roll without glass.
    if (count[DropGlass] <= 0) count[DropGold] += 1;

    VexData* data = VexData::GetInstance();
    struct Chance {
        EDropItemType type;
        unsigned configId;
    };
    static constexpr Chance chances[] = {{DropHeDan, Config_NukeDropChance},
                                         {DropChongCi, Config_SprintDropChance},
                                         {DropXiTieShi, Config_MagnetDropChance},
                                         {DropDoubleAttack, Config_DoubleAttackDropChance}};
    // One roll is held against a running sum, so at most one power-up drops. With chances 5, 3, 2
    // and 1, a roll of 6 passes 5 and stops at 8, the second entry.
    const int r = GetRandValue<int>(100);
    int sum = 0;
    for (const Chance& c : chances) {
        sum = SaturatingAdd(sum, ToGameInt(data->GetConfigData_Float(c.configId)));
        if (r < sum) {
            count[c.type] = 1;
            break;
        }
    }

    // Relies on the enumerators from DropGold to DropDoubleAttack being consecutive and fitting
    // count's six slots.
    for (int type = DropGold; type <= DropDoubleAttack; ++type)
        DropItem(static_cast<EDropItemType>(type), count[type]);
}

void AirCraft::DropItem(EDropItemType type, int count) {
    if (count <= 0) return;
    const double factor = StageFactor(_data.DropPower);
    int value = 0;
    bool powerUp = false;
    switch (type) {
        case DropGold:
            // The value goes to each item whole, not split: 10 gold at factor 1.5 makes two items
            // worth 15 each.
            value = ToGameInt(static_cast<float>(ToGameInt(_data.TradeGold)) * factor);
            break;
        case DropGlass:
            value = ToGameInt(static_cast<float>(ToGameInt(_data.TradeGlass)) * factor);
            break;
        case DropHeDan:
        case DropChongCi:
        case DropXiTieShi:
        case DropDoubleAttack:
            powerUp = true;
            break;
        default:
            return;
    }
    // Gold and glass still drop while m_IsChongCi is set; only power-ups are held back.
    if (powerUp && VexData::GetInstance()->m_IsChongCi) return;

    for (int i = 0; i < count; ++i) {
        ItemGold* item = ItemGold::create();
        if (!item) continue;
        item->setPosition(getPosition());
        item->SetInfo(type, value);
        ControllerManager::getInstance()->m_ItemController.AddItem(item);
    }
}

/*
 * Takes a boss through an entrance, a repeating patrol with bursts of shots, and a drawn-out
 * death. Actions drive the movement and start each stage from the last by callbacks, while firing
 * runs on scheduled timers: shoot() arms the timer that starts the next burst. Stopping the
 * actions leaves those timers alone, so shoot() checks for itself that the boss still lives.
 * VexData's m_Boss names the current boss and is cleared or passed on when this one leaves.
 */
#include "Boss.h"
#include "CraftKinds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "BaseDef.h"
#include "Bullet.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "VexData.h"

namespace {
// The 3.0 s re-arm timer shares its name with the burst start; pick the timer overload.
constexpr void (Boss::*kRearm)(float) = &Boss::startShooting;
// Chain explosions start 0.15 s apart, so the last of the 22 goes off at 21 * 0.15 = 3.15 s, just
// before the final burst.
constexpr int kExplosionChain = 22;
constexpr int kFinalBurst = 15;
}  // namespace

// The entrance starts before loadData(), so a failed load has running actions and m_Boss to undo.
bool Boss::init() {
    if (!GameEntity::init()) return false;
    _score = 100;
    _isAlive = true;
    // Lasts only when there is no model; otherwise enterTheBattle() raises it to 5 s.
    _invulnerableTime = 2.0f;
    _dataIndex = craftTableRow(Kind_Boss);
    sky::Sprite* model = sky::Sprite::create();
    _model = model;
    if (model) {
        char file[32];
        std::snprintf(file, sizeof file, "role/%d.png", 10033 + GetRandValue<int>(4));
        SetModelTexture(file);
        model->setScale(2.0f);
        addChild(model);
        setType(Kind_Boss);
        enterTheBattle();
    }
    if (loadData()) return true;
    // Leave nothing that names a craft about to be deleted.
    stopAllActions();
    VexData* data = VexData::GetInstance();
    if (data->m_Boss == this) data->m_Boss = nullptr;
    return false;
}

// Timers are cleared along with the actions, or a pending burst could fire during the new
// entrance. The parent then decides: with one, the boss enters again; without one, it gives up
// m_Boss if it still holds it.
bool Boss::reset() {
    stopAllActions();
    unscheduleAllCallbacks();
    const bool ok = Fodder::reset();
    if (getParent()) {
        // Handed out for a new boss wave: the entrance starts afresh.
        enterTheBattle();
    } else {
        VexData* data = VexData::GetInstance();
        if (data->m_Boss == this) data->m_Boss = nullptr;
    }
    return ok;
}

void Boss::update(float dt, sky::Node* player) {
    if (_invulnerableTime > 0.0f) _invulnerableTime -= dt;
}

bool Boss::hurt(float damage) {
    if (_invulnerableTime > 0.0f) return true;
    return AirCraft::hurt(damage);
}

// The spawn lasts as long as its longest part, 4.5 s, and only then do firing and patrol begin, so
// the 5 s of invulnerability outlast the entrance by half a second. The turn is relative: it needs
// the starting tilt of 100 degrees to end at 0.
void Boss::enterTheBattle() {
    VexData::GetInstance()->m_Boss = this;
    _invulnerableTime = 5.0f;
    setRotation3D(sky::Vec3{100.0f, 0.0f, 0.0f});
    setScale(0.2f);
    auto* entrance = sky::Spawn::create(
        {sky::EaseSineOut::create(sky::MoveTo::create(4.0f, sky::Vec2{0.0f, 300.0f})),
         sky::EaseSineOut::create(sky::ScaleTo::create(4.0f, 1.0f)),
         sky::EaseBackOut::create(sky::RotateBy::create(4.5f, sky::Vec3{-100.0f, 0.0f, 0.0f}))});
    runAction(sky::Sequence::create({entrance, sky::CallFunc::create([this] { startShooting(); }),
                                     sky::CallFunc::create([this] { _turns(); })}));
}

// Both sequences end where they began: 200 - 400 + 200 = 0 points in 8 s, and -20 + 40 - 40 + 20 =
// 0 degrees in 10 s. Only the longer one calls _next(), so rounds neither overlap nor drift.
void Boss::_turns() {
    auto sine = [](sky::ActionInterval* a) { return sky::EaseSineInOut::create(a); };
    auto quad = [](sky::ActionInterval* a) { return sky::EaseQuadraticActionInOut::create(a); };
    runAction(sky::Sequence::create({sine(sky::MoveBy::create(2.0f, sky::Vec2{200.0f, 0.0f})),
                                     sine(sky::MoveBy::create(4.0f, sky::Vec2{-400.0f, 0.0f})),
                                     sine(sky::MoveBy::create(2.0f, sky::Vec2{200.0f, 0.0f}))}));
    runAction(sky::Sequence::create({quad(sky::RotateBy::create(1.0f, -20.0f)),
                                     quad(sky::RotateBy::create(2.0f, 40.0f)), sky::DelayTime::create(2.0f),
                                     quad(sky::RotateBy::create(2.0f, -40.0f)),
                                     quad(sky::RotateBy::create(1.0f, 20.0f)), sky::DelayTime::create(2.0f),
                                     sky::CallFunc::create([this] { _next(); })}));
}

void Boss::_next() { _turns(); }

void Boss::startShooting() {
    SKY_LOG("startShooting");
    // A running burst is never restarted or lengthened.
    if (isScheduled(&Boss::shoot)) return;
    schedule(&Boss::shoot, 0.5f, 6, 0.0f);
}

// Runs when the re-arm timer falls due. With GameLayer::isDie set it starts no burst, and as only
// shoot() arms this timer, the cycle is not renewed from here.
void Boss::startShooting(float dt) {
    if (GameLayer::isDie) {
        unschedule(kRearm);
        return;
    }
    SKY_LOG("startShooting fd");
    startShooting();
}

void Boss::shoot(float dt) {
    if (!alive() || !isRunning()) {
        unschedule(kRearm);
        return;
    }
    if (GameLayer::isDie) return;
    // Rotation 0 gives 90 degrees and a velocity of (0, -500), straight down. A patrol tilt of 20
    // gives 70 degrees and about (-171, -470), so the shots sweep with the sway.
    const float angle = (90.0f - getRotation()) * 0.017453292f;
    const sky::Vec2 velocity{std::cos(angle) * -500.0f, std::sin(angle) * -500.0f};
    if (Bullet* bullet = BulletController::spawnBullet(Kind_EnemyShot, getPosition(), velocity)) {
        bullet->setRotation(-(angle * 57.29578f) - 90.0f);
        const float level = static_cast<float>(VexData::GetInstance()->m_CurLevel);
        // Damage grows linearly with the level: a Power of 0.5 at level 2 gives 0.5 * 2 + 1 = 2,
        // twice the Attack.
        const double factor = static_cast<double>(_data.Power * level) + 1.0;
        bullet->setDamage(ToGameInt(static_cast<float>(_data.Attack) * factor));
    }
    sky::AudioEngine::getInstance()->playEffect("boom.mp3", false, 1.0f, 0.0f, 1.0f);
    // An armed timer keeps its due time.
    if (!isScheduled(kRearm)) schedule(kRearm, 1.0f, 0, 3.0f);
}

// Old actions must stop before the death chain is run, or the chain would be stopped with them.
// dying() is called at once, so the boss leaves the enemy list while its explosions still play;
// dead() waits for the end of the sequence.
void Boss::die() {
    AirCraft::die();
    stopAllActions();
    std::vector<sky::FiniteTimeAction*> chain;
    for (int i = 0; i < kExplosionChain; ++i)
        chain.push_back(sky::Sequence::create({sky::DelayTime::create(static_cast<float>(i) * 0.15f),
                                               sky::CallFunc::create([this] { createRandomExplosion(); })}));
    auto* burst = sky::CallFunc::create([this] {
        for (int i = 0; i < kFinalBurst; ++i) createRandomExplosion();
    });
    runAction(
        sky::Sequence::create({sky::Spawn::create(chain), burst, sky::CallFunc::create([this] { dead(); })}));
    dying();
}

void Boss::createRandomExplosion() {
    sky::AudioEngine::getInstance()->playEffect("explodeEffect.mp3", false, 1.0f, 0.0f, 1.0f);
    sky::Node* blast = ControllerManager::getInstance()->AddArmtureOnAir(this, "30032");
    const float dx = -100.0f + GetRandValue<float>(200.0f);
    const float dy = -100.0f + GetRandValue<float>(200.0f);
    if (blast) blast->setPosition(blast->getPosition() + sky::Vec2{dx, dy});
}

void Boss::dying() {
    VexData* data = VexData::GetInstance();
    _isAlive = false;
    // A second boss may have come while this one lived: it keeps (or takes over) the place.
    if (data->m_Boss == this) data->m_Boss = nullptr;
    if (!data->m_Boss) {
        for (AirCraft* craft : EnemyController::enemies) {
            auto* other = dynamic_cast<Boss*>(craft);
            if (other && other != this && other->alive()) {
                data->m_Boss = other;
                break;
            }
        }
    }
    // A boss no longer listed stops here, so it is not added to the showcase list twice.
    if (!EnemyController::enemies.contains(this)) return;
    EnemyController::showCaseEnemies.pushBack(this);
    EnemyController::enemies.eraseObject(this);
}

void Boss::dead() {
    // The boss leaves every list here; the enemy controller's list of every craft ever made keeps
    // it alive (and reachable) for the rest of the process.
    sky::RefPtr<Boss> keep(this);
    const double factor = StageFactor(_data.DropPower);
    const int gold = ToGameInt(static_cast<float>(ToGameInt(_data.TradeGold)) * factor);
    const int glass = ToGameInt(static_cast<float>(ToGameInt(_data.TradeGlass)) * factor);
    // Item 0 is gold worth 0 on the boss's own spot. Items 1 to 7 each carry the full gold amount
    // and items 8 and 9 the full glass amount, so a gold of 10 makes 70 in all.
    for (int i = 0; i < 10; ++i) {
        ItemGold* item = ItemGold::create();
        if (!item) continue;
        const bool isGlass = i >= 8;
        item->SetInfo(isGlass ? DropGlass : DropGold, i == 0 ? 0 : (isGlass ? glass : gold));
        sky::Vec2 p = getPosition();
        if (i > 0) {
            const float dx = -50.0f + GetRandValue<float>(250.0f);
            const float dy = -50.0f + GetRandValue<float>(200.0f);
            p = p + sky::Vec2{dx, dy};
        }
        item->setPosition(p);
        ControllerManager::getInstance()->m_ItemController.AddItem(item);
    }

    EnemyController::showCaseEnemies.eraseObject(this);
    removeFromParent();
    sky::AudioEngine::getInstance()->stopBackgroundMusic();
    sky::NotificationCenter::getInstance()->postNotification("BossDie");
    VexData::GetInstance()->PassLevel();
    ControllerManager::getInstance()->m_pYunShiController->clear();
}

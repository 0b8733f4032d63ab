/*
 * Runs an enemy craft that turns toward the player and fires the way it faces. After its entrance,
 * showFinished moves it from the entrance list to the live list and starts the fire timer. update
 * only changes the rotation, and shoot takes its aim from that, so the limited turning speed also
 * limits how well it aims.
 */
#include "BigDude.h"
#include "CraftKinds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BaseDef.h"
#include "Bullet.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "VexData.h"

bool BigDude::init() {
    if (!AirCraft::init()) return false;
    _score = 20;
    _isAlive = true;
    _turnSpeed = 50.0f;
    _dataIndex = craftTableRow(Kind_BigDude);
    sky::Sprite* model = sky::Sprite::create("role/10022.png");
    _model = model;
    if (model) {
        char file[32];
        // Picks one of seven pictures, 10025 to 10031.
        std::snprintf(file, sizeof file, "role/%d.png", 10025 + GetRandValue<int>(7));
        SetModelTexture(file);
        addChild(model);
        setType(Kind_BigDude);
    }
    return loadData();
}

bool BigDude::reset() {
    // A craft recycled alive must not carry its fire timer into its next entrance.
    unschedule(&BigDude::shoot);
    const bool ok = AirCraft::reset();
    // Set after the base reset, so this value stands whatever that call does to the hit points.
    _hp = 30;
    return ok;
}

void BigDude::showFinished() {
    sky::RefVector<AirCraft>& entering = EnemyController::showCaseEnemies;
    // Recycled meanwhile (a new battle swept the old entrances): nothing to finish.
    if (!entering.contains(this)) return;
    // Joins the live list before leaving the entrance list, so one of them holds the craft
    // throughout.
    EnemyController::enemies.pushBack(this);
    entering.eraseObject(this);

    // Gives an interval from 1 up to 3 seconds, drawn per craft so that they do not fire in step.
    _fireInterval = static_cast<float>(1.0 + 2.0 * GetRandValue<double>(1.0));
    schedule(&BigDude::shoot, _fireInterval, 90, 0.0f);
}

void BigDude::update(float dt, sky::Node* player) {
    if (!player) return;
    const sky::Vec2 v = getPosition() - player->getPosition();
    const float a = std::atan2(v.y, v.x);
    // For a craft straight above the player the angle is 90 degrees, so the wanted rotation is 180
    // - 90 - 90 = 0, at which shoot fires straight down.
    const float target = 180.0f - a * 57.29578f;
    // At 50 degrees per second, a frame of 0.02 s turns the craft by 1 degree at most.
    const float maxTurn = _turnSpeed * dt;
    const float diff = std::clamp(target - 90.0f - getRotation(), -maxTurn, maxTurn);
    setRotation(getRotation() + diff);
}

void BigDude::shoot(float dt) {
    // Also stops for good once the craft has left its scene or died.
    if (GameLayer::isDie || !alive() || !isRunning()) {
        unschedule(&BigDude::shoot);
        return;
    }
    const float angle = (90.0f - getRotation()) * 0.017453292f;
    const sky::Vec2 velocity{std::cos(angle) * -500.0f, std::sin(angle) * -500.0f};
    Bullet* bullet = BulletController::spawnBullet(Kind_EnemyShot, getPosition(), velocity);
    if (!bullet) return;
    bullet->setRotation(-(angle * 57.29578f) - 90.0f);
    const float level = static_cast<float>(VexData::GetInstance()->m_CurLevel);
    // Damage grows with the level: Attack 10 and Power 0.5 at level 2 give a factor of 2 and a
    // damage of 20.
    const double factor = static_cast<double>(_data.Power * level) + 1.0;
    bullet->setDamage(ToGameInt(static_cast<float>(_data.Attack) * factor));
    sky::AudioEngine::getInstance()->playEffect("boom.mp3", false, 1.0f, 0.0f, 1.0f);
}

void BigDude::die() {
    AirCraft::die();
    // Stops the fire timer too; coming after the base call, it also drops callbacks set up there.
    unscheduleAllCallbacks();
    sky::AudioEngine::getInstance()->playEffect("explodeEffect.mp3", false, 1.0f, 0.0f, 1.0f);
}

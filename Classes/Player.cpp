/*
 * Runs the user's plane: dragging, banking, automatic fire, damage and death. init builds the
 * model, flame, sprint effect and magnet ring, loads the figures, then starts the listener and the
 * fire timer and publishes the player in VexData. Drags change position and bank, update levels
 * the bank again, and shoot uses the damage that loadData worked out. GameLayer::isDie, set by
 * die, halts both dragging and firing, and leaving the scene withdraws the listener and the
 * published pointer.
 */
#include "Player.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Bullet.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "PlaneKinds.h"
#include "ScreenSounds.h"
#include "VexData.h"

namespace {
constexpr int kWarningLayerTag = 456;
constexpr float kDragMinX = -240.0f, kDragMaxX = 240.0f;
constexpr float kDragMinY = -376.0f, kDragMaxY = 376.0f;
// About 14 shots a second; at 1600 units a second, successive bullets fly 112 units apart.
constexpr float kShotInterval = 0.07f;
constexpr float kShotSpeed = 1600.0f;
// Share of the bank angle shown as a turn of the model about its vertical axis.
constexpr float kBankShown = 0.3f;
}  // namespace

// Covers a player destroyed without having left a scene, for instance after a failed init.
Player::~Player() { removeTouchListener(); }

bool Player::init() {
    if (!GameEntity::init()) return false;
    _score = 0;
    _doubleTime = 0.0f;
    sky::Sprite* model = sky::Sprite::create();
    _model = model;
    // Row 3 is the player's own; it must be chosen before loadData reads the table.
    _dataIndex = 3;
    setProtectTime(3.0f);
    if (!model) return false;

    VexData* data = VexData::GetInstance();
    const int plane = data->GetPlaneIndex();
    // The index is used unchecked, so GetPlaneIndex has to return 0 to kPlaneCount - 1.
    const PlaneKind& kind = kPlaneKinds[static_cast<size_t>(plane)];
    SetModelTexture(kind.art);

    _targetAngle = 0.0f;
    _spare = sky::Vec2{0.0f, 0.0f};
    addChild(_model, 0);
    _isAlive = true;

    sky::Animation* trail = sky::Animation::create();
    char name[64];
    for (int i = 0; i < 5; ++i) {
        // Five consecutive files: a first frame of 6 gives WYAN00006.png to WYAN00010.png.
        std::snprintf(name, sizeof name, "Item/WYAN%05d.png", kind.firstTrailFrame + i);
        trail->addSpriteFrameWithFile(name);
    }
    trail->setDelayPerUnit(0.02f);
    trail->setRestoreOriginalFrame(true);
    sky::Sprite* flame = sky::Sprite::create();
    addChild(flame, 0);
    flame->setScale(1.2f);
    flame->setPosition(0.0f, -50.0f);
    sky::Animate* animate = sky::Animate::create(trail);
    // Five frames of 0.02 s played forward and then backward make a flicker of 0.2 s without a
    // jump at the turn.
    flame->runAction(sky::RepeatForever::create(sky::Sequence::create({animate, animate->reverse()})));

    if (!loadData()) return false;
    // Listener and timer only once nothing can fail, so a failed init leaves no callback behind.
    addTouchListener();
    schedule(&Player::shoot, kShotInterval, sky::kRepeatForever, 0.0f);

    data->m_GameState = GameState_Fight;
    data->m_Player = this;

    if (sky::Armature* sprint = sky::Armature::create("30036")) {
        sprint->getAnimation()->play("30036");
        sprint->setVisible(false);
        addChild(sprint);
        _sprintArmature = sprint;
    }

    sky::Sprite* ring = sky::Sprite::createWithSpriteFrameName("blast_nova_spell32_00000.png");
    addChild(ring);
    // Scaling and fading both take 0.6 s a round, so the pulse stays in step.
    ring->runAction(sky::RepeatForever::create(sky::Spawn::create(
        {sky::Sequence::create({sky::ScaleTo::create(0.3f, 0.5f), sky::ScaleTo::create(0.3f, 1.0f)}),
         sky::Sequence::create({sky::FadeOut::create(0.3f), sky::FadeIn::create(0.3f)})})));
    ring->setVisible(false);
    _magnetRing = ring;
    return true;
}

// Reloads the row before scaling Attack, so calling this again after a change of bullet level
// starts from the table's value instead of multiplying an already scaled one. The single hit point
// is what makes one ordinary hit fatal.
bool Player::loadData() {
    _data.LoadData(_dataIndex);
    VexData* data = VexData::GetInstance();
    _hp = 1;
    setHPMax(getHP());
    _data.Attack = BulletDamage(_data, data->GetPlayerBulletLv());
    return true;
}

// Grows linearly with the level: with Attack 10 and Power 0.5, level 3 gives 10 * (3 * 0.5 + 1) =
// 25.
int Player::BulletDamage(const PlaneData& row, int lv) {
    const double factor = static_cast<double>(static_cast<float>(lv) * row.Power) + 1.0;
    return ToGameInt(static_cast<float>(row.Attack) * factor);
}

void Player::addTouchListener() {
    // Both init and onEnter call this; the check keeps a second listener from handling every drag
    // twice.
    if (_touchListener) return;
    auto* listener = sky::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](sky::Touch* t, sky::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](sky::Touch* t, sky::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](sky::Touch* t, sky::Event* e) { onTouchEnded(t, e); };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    _touchListener = listener;
}

void Player::removeTouchListener() {
    if (!_touchListener) return;
    // peek: a player destroyed with the director must not make a new one.
    sky::Director* director = sky::Director::peekInstance();
    if (director && director->getEventDispatcher())
        director->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener = nullptr;
}

void Player::onEnter() {
    AirCraft::onEnter();
    // Restores the listener when a player that has left a scene enters one again.
    addTouchListener();
}

void Player::onExit() {
    AirCraft::onExit();
    // The listener's callbacks name this player; none may run once it has left the scene.
    removeTouchListener();
    VexData* data = VexData::GetInstance();
    // Another player may already have registered itself, and its pointer must survive this one's
    // exit.
    if (data->m_Player == this) data->m_Player = nullptr;
}

// Must return true, or the moves of this touch would not be delivered.
bool Player::onTouchBegan(sky::Touch* touch, sky::Event* event) { return true; }

void Player::onTouchMoved(sky::Touch* touch, sky::Event* event) {
    if (GameLayer::isDie || !touch) return;
    const sky::Vec2 delta = touch->getDelta();
    // The further the plane is banked, the less a move adds. From level, a move of 10 adds 10 *
    // 1.5 * 1.02 = 15.3 degrees; the next 10 adds only 10 * 1.5 * (1.02 - 0.204) = 12.24.
    _targetAngle += delta.x * rollSpeed * (rollReturnThreshold - std::fabs(_targetAngle) / maxRoll);
    // One long sideways move overshoots the zero of the factor, and the next diverges.
    _targetAngle = std::clamp(_targetAngle, -maxBank, maxBank);
    // Moves by the finger's travel, not to its location, so a touch far from the plane does not
    // make it jump.
    sky::Vec2 p = getPosition() + delta;
    p.x = std::clamp(p.x, kDragMinX, kDragMaxX);
    p.y = std::clamp(p.y, kDragMinY, kDragMaxY);
    setPosition(p);
    applyBank();
}

void Player::onTouchEnded(sky::Touch* touch, sky::Event* event) {}

void Player::update(float dt) {
    // The bank relaxes toward level flight; returnSpeed is its rate per second.
    _targetAngle -= _targetAngle * std::min(1.0f, returnSpeed * dt);
    if (std::fabs(_targetAngle) < 0.01f) _targetAngle = 0.0f;
    applyBank();
}

void Player::applyBank() {
    // The largest bank of 76.5 degrees shows as a turn of 22.95.
    if (_model) _model->setRotation3D(sky::Vec3{0.0f, _targetAngle * kBankShown, 0.0f});
}

void Player::setPosition(const sky::Vec2& p) {
    const sky::Vec2 old = getPosition();
    if (old.x == p.x && old.y == p.y) return;
    AirCraft::setPosition(p);
}

void Player::shoot(float dt) {
    if (GameLayer::isDie) return;
    const sky::Vec2 muzzle = getPosition() + sky::Vec2{6.0f, 0.0f};
    const sky::Vec2 velocity{0.0f, kShotSpeed};
    Bullet* bullet = BulletController::spawnBullet(Kind_PlayerShot, muzzle, velocity);
    if (bullet) bullet->setDamage(_data.Attack);
    // In double fire the first bullet shifts 50 to the left and a second appears 50 to the right
    // of the muzzle. The time left is counted down here, by the timer's dt, so it runs only while
    // the plane fires.
    if (_doubleTime > 0.0f) {
        if (bullet) bullet->setPositionX(muzzle.x - 50.0f);
        if (Bullet* second = BulletController::spawnBullet(Kind_PlayerShot,
                                                           sky::Vec2{muzzle.x + 50.0f, muzzle.y}, velocity))
            second->setDamage(_data.Attack);
        _doubleTime -= dt;
    } else {
        _doubleTime = 0.0f;
    }
}

bool Player::hurt(float damage) {
    VexData* data = VexData::GetInstance();
    if (data->m_ChongCiTime > 0.0f) return false;

    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    if (sky::Node* warning = scene ? scene->getChildByTag(kWarningLayerTag) : nullptr) {
        warning->setVisible(true);
        warning->runAction(
            sky::Sequence::create({sky::FadeTo::create(0.2f, 40), sky::FadeTo::create(0.2f, 0),
                                   sky::CallFuncN::create([](sky::Node* node) { hideWarningLayer(node); })}));
    }

    _hp = ToGameInt(static_cast<float>(_hp) - damage);
    // The alive check lets die run once, even if more hits arrive after the fatal one.
    if (_hp <= 0 && alive()) {
        die();
        return true;
    }
    return false;
}

void Player::hideWarningLayer(sky::Node* layer) {
    if (layer) layer->setVisible(false);
}

void Player::die() {
    VexData::GetInstance()->m_GameState = GameState_Dying;
    AirCraft::die();
    ScreenSounds::playerDown();
    _isAlive = false;
    // Set before the notification, so its observers already find firing and dragging stopped.
    GameLayer::isDie = true;
    sky::NotificationCenter::getInstance()->postNotification("ShowGameOver");
}

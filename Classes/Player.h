#pragma once

#include "AirCraft.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

/// The plane the user drags; it fires on its own and dies from one unprotected hit.
class Player : public AirCraft {
public:
    static Player* create() { return sky::createObject<Player>(); }

    static constexpr float rollSpeed = 1.5f;
    static constexpr float returnSpeed = 10.0f;
    static constexpr float maxRoll = 75.0f;
    static constexpr float rollReturnThreshold = 1.02f;
    /// Where the drag's bank factor reaches zero (76.5 degrees); the bank is held inside it.
    static constexpr float maxBank = maxRoll * rollReturnThreshold;

    /// Damage of one player bullet at bullet level lv, from the player's row of Plane.json. The
    /// bullets and the shop's text both use it.
    static int BulletDamage(const PlaneData& row, int lv);

    ~Player() override;

    bool init() override;
    bool loadData() override;
    /// False during a sprint (no flash); true only for the hit that kills.
    bool hurt(float damage) override;
    void die() override;
    void DropItem() override {}
    using AirCraft::DropItem;

    virtual bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    virtual void onTouchMoved(sky::Touch* touch, sky::Event* event);
    virtual void onTouchEnded(sky::Touch* touch, sky::Event* event);
    virtual float getProtectTime() const { return _protectTime; }
    virtual void setProtectTime(float seconds) { _protectTime = seconds; }

    void onEnter() override;
    /// Drops the touch listener and clears m_Player when it still names this player.
    void onExit() override;
    /// Relaxes the bank shown on the model.
    void update(float dt) override;

    /// The 0.07 s fire timer.
    void shoot(float dt);
    void setPosition(const sky::Vec2& p) override;
    using AirCraft::setPosition;
    /// End step of the hit flash; static so a flash outliving the player calls nothing of it.
    static void hideWarningLayer(sky::Node* layer);

    void setTargetAngle(float angle) { _targetAngle = angle; }
    float getTargetAngle() const { return _targetAngle; }
    float getDoubleTime() const { return _doubleTime; }
    void setDoubleTime(float seconds) { _doubleTime = seconds; }
    sky::Node* getSprintArmature() const { return _sprintArmature; }
    sky::Node* getMagnetRing() const { return _magnetRing; }

private:
    void addTouchListener();
    void removeTouchListener();
    void applyBank();

    sky::Node* _sprintArmature = nullptr;
    sky::Node* _magnetRing = nullptr;
    float _protectTime = 0.0f;
    float _doubleTime = 0.0f;
    float _targetAngle = 0.0f;
    sky::Vec2 _spare{};
    sky::RefPtr<sky::EventListenerTouchOneByOne> _touchListener;
};

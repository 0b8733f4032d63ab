#pragma once

#include "AirCraft.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"

/// The heavy craft: flies a showcase entrance, then turns toward the player and fires.
class BigDude : public AirCraft {
public:
    static BigDude* create() { return sky::createObject<BigDude>(); }

    bool init() override;
    void die() override;
    /// Also stops the fire timer, so a recycled craft never fires during its next entrance.
    bool reset() override;
    virtual void shoot(float dt);

    /// End of the entrance: live enemy from now on, firing at a fixed random interval.
    /// Does nothing for a craft that is no longer listed as entering.
    void showFinished();
    /// Per frame: turns toward `player` at most _turnSpeed degrees per second.
    void update(float dt, sky::Node* player);
    using AirCraft::update;

    float getTurnSpeed() const { return _turnSpeed; }
    float getFireInterval() const { return _fireInterval; }

private:
    sky::Vec2 _flashPoint{};
    float _turnSpeed = 0.0f;
    float _fireInterval = 0.0f;
};

#pragma once

#include "Fodder.h"
#include "engine/base/Create.h"
#include "engine/core/Node.h"

/// The stage boss: an entrance, a patrol with aimed bursts, and a long death.
class Boss : public Fodder {
public:
    static Boss* create() { return sky::createObject<Boss>(); }

    bool init() override;
    /// Swallows damage (reporting a hit) while invulnerable.
    bool hurt(float damage) override;
    void die() override;
    void DropItem() override {}
    using AirCraft::DropItem;
    /// Also stops the old entrance, patrol and fire; a boss handed out again enters anew.
    bool reset() override;
    void shoot(float dt) override;

    void startShooting();
    void startShooting(float dt);
    void enterTheBattle();
    void _turns();
    void _next();
    void dying();
    void dead();
    void createRandomExplosion();

    /// Per frame: counts the invulnerability down.
    void update(float dt, sky::Node* player);
    using Fodder::update;

    float getInvulnerableTime() const { return _invulnerableTime; }

private:
    float _invulnerableTime = 0.0f;
};

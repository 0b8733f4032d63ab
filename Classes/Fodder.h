#pragma once

#include "AirCraft.h"
#include "engine/base/Create.h"

/// A light craft flying a straight or turning path; it never fires.
class Fodder : public AirCraft {
public:
    static Fodder* create() { return sky::createObject<Fodder>(); }

    bool init() override;
    /// Per frame: `dist` is a distance per frame, the turn is per second.
    void move(float dist, float dt) override;
    bool reset() override;
    /// Final, so a move along the heading (every frame) calls it directly.
    void setPosition(const sky::Vec2& p) final { Node::setPosition(p); }
    using Node::setPosition;

    virtual int getMoveMode() const { return _moveMode; }
    virtual void setMoveMode(int mode) { _moveMode = mode; }
    virtual float getTurnRate() const { return _turnRate; }
    /// Switches to turning flight and banks the model; clears the heading.
    virtual void setTurnRate(float rate);
    virtual void shoot(float dt) {}
    virtual AirCraft* getTarget() const { return _target; }
    virtual void setTarget(AirCraft* target) { _target = target; }

protected:
    int _moveMode = 0;
    float _turnRate = 0.0f;
    AirCraft* _target = nullptr;  // not owned; nothing reads it
};

/// The middle craft of a leader formation.
class FodderLeader : public Fodder {
public:
    static FodderLeader* create() { return sky::createObject<FodderLeader>(); }

    bool init() override;
    bool reset() override;
};

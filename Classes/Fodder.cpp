/*
 * Prepares, recycles and steers two light enemy craft. init builds the sprite and the fixed
 * traits, reset readies a used craft for another flight, and move advances it, curving once
 * setTurnRate has set the move mode to 1.
 */
#include "Fodder.h"

#include <cmath>
#include <cstdio>

#include "BaseDef.h"
#include "CraftKinds.h"

bool Fodder::init() {
    if (!AirCraft::init()) return false;
    _score = 10;
    _isAlive = true;
    _dataIndex = craftTableRow(Kind_Fodder);
    sky::Sprite* model = sky::Sprite::create();
    _model = model;
    if (model) {
        char file[32];
        std::snprintf(file, sizeof file, "role/%d.png", 10021 + GetRandValue<int>(4));
        SetModelTexture(file);
        addChild(model);
        setType(Kind_Fodder);
        _radius = 30.0f;
    }
    return loadData();
}

void Fodder::move(float dist, float dt) {
    if (_moveMode == 1)
        forward(dist, _turnRate * dt);
    else
        forward(dist);
}

bool Fodder::reset() {
    AirCraft::reset();
    // The old target may belong to a battle that is gone; the director sets a new one.
    _target = nullptr;
    return loadData();
}

void Fodder::setTurnRate(float rate) {
    setMoveMode(1);
    // The tilt about x uses the rate's size, so rates of 40 and -40 both give 6, while y keeps the
    // sign.
    setRotation3D(sky::Vec3{std::fabs(rate) * 0.15f, rate, 0.0f});
    _turnRate = rate;
}

bool FodderLeader::init() {
    // Goes past Fodder::init, which would add a sprite of its own.
    if (!AirCraft::init()) return false;
    _score = 20;
    _isAlive = true;
    _dataIndex = craftTableRow(Kind_FodderLeader);
    _model = sky::Sprite::create("role/10023.png");
    if (_model) addChild(_model);
    setType(Kind_FodderLeader);
    _radius = 35.0f;
    return loadData();
}

bool FodderLeader::reset() {
    // Also bypasses Fodder::reset and its loadData call; the health is set by hand below.
    const bool ok = AirCraft::reset();
    _target = nullptr;
    _hp = 25;
    return ok;
}

/*
 * Advances a speed by its acceleration, once per call or scaled by dt, and keeps the starting pair
 * so reset() can undo growth or bZero().
 */
#include "Velocity.h"

Velocity::Velocity(float accel, float speed) { setAttribute(accel, speed); }

void Velocity::setAttribute(float accel, float speed) {
    _baseAccel = accel;
    _accel = accel;
    _baseSpeed = speed;
    _speed = speed;
}

void Velocity::reset() { setAttribute(_baseAccel, _baseSpeed); }

void Velocity::bZero() { _speed = 0.0f; }

float Velocity::calculator() {
    _speed += _accel;
    return _speed;
}

float Velocity::calculator(float dt) {
    _speed += _accel * dt;
    return _speed;
}

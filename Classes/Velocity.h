#pragma once

/// An accelerating speed: calculator() adds the acceleration and yields the new speed.
class Velocity {
public:
    Velocity() = default;
    Velocity(float accel, float speed);

    void setAttribute(float accel, float speed);
    void reset();
    void bZero();
    float calculator();
    float calculator(float dt);

    float getAccel() const { return _accel; }
    float getSpeed() const { return _speed; }

private:
    float _baseAccel = 0.0f;
    float _baseSpeed = 0.0f;
    float _accel = 0.0f;
    float _speed = 0.0f;
};

/*
 * Small value types for 2D and 3D arithmetic. Operators return new values, except the compound
 * assignments, which change the left side and return it for chaining. Lengths, distances and
 * normalizing all build on the same sum of squares, and most operations are constexpr, so
 * constants can be computed at compile time.
 */
#pragma once
#include <cmath>

namespace sky {

/// A 2D point or vector in design units (y up).
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float _x, float _y) : x(_x), y(_y) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Does not test for zero; getNormalized checks the length before it divides.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares components exactly, so values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing distances: against a radius of 5,
    // compare with 25.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float distanceSquared(Vec2 o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the test below too, so it
        // also yields the zero vector.
        float l = length();
        return l > 0.f ? *this / l : Vec2{};
    }
    void normalize() { *this = getNormalized(); }
    /// Angle from the x axis, radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }

    // Only declared here, because Vec2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct, inline so that many sources can include them.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

/// A 3D point or vector; also the three-axis rotation in degrees.
struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

}  // namespace sky

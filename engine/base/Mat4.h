#pragma once
#include "engine/base/Vec2.h"

namespace sky {

/// 4x4 matrix, column-major (m[col * 4 + row]), acting on column vectors: p' = M * p.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z = 0.f);
    static Mat4 scaling(float sx, float sy, float sz = 1.f);
    /// Rotations about the axes, counter-clockwise (right-handed), in radians.
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 rotationZ(float radians);

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;

    /// Transforms a point (w = 1).
    Vec3 transformPoint(Vec3 p) const;
    // Inline: bounding boxes and hit tests take four at a time.
    Vec2 transformPoint(Vec2 p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    /// Transforms a direction (w = 0).
    Vec3 transformVector(Vec3 v) const;

    /// General inverse; a singular matrix gives the identity and ok = false.
    Mat4 getInversed(bool* ok = nullptr) const;

    /// True when points of the z = 0 plane stay on it, so the camera sees them unprojected
    /// and the matrix acts as a plain 2D affine transform.
    bool isPlanar() const { return m[2] == 0.f && m[6] == 0.f && m[14] == 0.f; }
};

}  // namespace sky

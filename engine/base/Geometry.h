/*
 * Plain float sizes and rectangles for layout and overlap tests. A Rect stores its origin and
 * size, and the far edges and middles are computed on demand. The tests and the union go through
 * those edges, so they expect width and height not to be negative.
 */
#pragma once
#include <algorithm>
#include "engine/base/Vec2.h"

namespace sky {

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    // Explicit, so a size does not silently turn into a position.
    explicit constexpr operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.f, 0.f};

/// Axis-aligned rectangle: origin is the bottom-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    /// Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// Touching edges count as intersecting.
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart only if one ends before the other starts on some axis. Spans
        // 0..10 and 10..20 in x still meet, because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    /// Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        // Spans 0..2 and 5..6 in x give origin 0 and width 6, gap included. An empty rectangle
        // still counts as a point, so a union with ZERO stretches to the origin.
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

}  // namespace sky

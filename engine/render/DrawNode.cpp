/*
 * Turns shapes into coloured triangles in the node's own space and appends them to one list.
 * Rectangles and circles become polygons, polygons become a fan, and segments and borders become
 * quads of two triangles. On each draw the list is transformed, tinted and handed to the renderer
 * in one call, in the order the shapes were added.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
Color4B toBytes(const Color4F& c) {
    // Clamping first keeps the result within a byte: 1.2 gives 255, and 0.5 gives 127.5, rounded
    // to 128.
    auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return Color4B(b(c.r), b(c.g), b(c.b), b(c.a));
}
}  // namespace

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color) {
    // Stored counter-clockwise so that back-face culling keeps them.
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The sign of the cross product tells the winding: (0,0), (0,1), (1,0) gives -1, so the last
    // two corners are swapped.
    if (cross < 0) std::swap(b, c);
    const Color4B cb = toBytes(color);
    _triangles.push_back({a, cb});
    _triangles.push_back({b, cb});
    _triangles.push_back({c, cb});
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    // The fan starts at the first point: four points give triangles 0,1,2 and 0,2,3. It fits the
    // outline only when the polygon is convex.
    if (fill.a > 0)
        for (int i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], fill);
    // Added after the fill, so it lies on top. Half the width goes to each side of an edge, so a
    // border of 4 reaches 2 outside the shape; the modulo closes the outline.
    if (borderWidth > 0 && borderColor.a > 0)
        for (int i = 0; i < count; ++i)
            drawSegment(points[i], points[(i + 1) % count], borderWidth / 2, borderColor);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPolygon(pts, 4, color, 0, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> pts(segments);
    for (unsigned i = 0; i < segments; ++i) {
        // Points are evenly spaced from the start angle: four segments from 0 lie at 0, 90, 180
        // and 270 degrees.
        float a = angle + float(i) * 2.f * float(M_PI) / float(segments);
        pts[i] = center + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    drawPolygon(pts.data(), int(segments), color, 0, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = (to - from).getNormalized();
    if (d == Vec2::ZERO || radius <= 0) return;
    // The normal is as long as the radius: from (0,0) to (10,0) with radius 2 it is (0,2), so the
    // quad spans y from -2 to 2, with flat ends.
    Vec2 n(-d.y * radius, d.x * radius);
    addTriangle(from + n, from - n, to - n, color);
    addTriangle(from + n, to - n, to + n, color);
}

void DrawNode::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (_triangles.empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    std::vector<Vertex> v;
    v.reserve(_triangles.size());
    for (const Corner& c : _triangles) {
        Vec3 w = worldTransform.transformPoint(Vec3(c.p.x, c.p.y, 0));
        // Tint scales the colour and opacity only the alpha, in whole numbers: 200 under a tint of
        // 128 gives 100.
        Color4B col(uint8_t(c.color.r * tint.r / 255), uint8_t(c.color.g * tint.g / 255),
                    uint8_t(c.color.b * tint.b / 255), uint8_t(c.color.a * opacity / 255));
        v.push_back(Vertex{w.x, w.y, w.z, col, 0, 0});
    }
    renderer.drawTriangles(nullptr, v.data(), int(v.size()));
}

}  // namespace sky

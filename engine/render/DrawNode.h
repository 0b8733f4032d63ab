#pragma once
// Filled shapes in the node's own space, kept until clear().

#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace sky {

class DrawNode : public Node {
public:
    static DrawNode* create() { return createObject<DrawNode>(); }

    /// A convex polygon, filled, with an optional border of `borderWidth` (0: none).
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    /// The rectangle between two corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { _triangles.clear(); }
    /// Triangles stored so far (three vertices each, node space).
    size_t getTriangleCount() const { return _triangles.size() / 3; }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "DrawNode"; }

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, const Color4F& color);

    struct Corner {
        Vec2 p;
        Color4B color;
    };
    std::vector<Corner> _triangles;
};

}  // namespace sky

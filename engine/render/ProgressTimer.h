#pragma once
// Shows part of a sprite according to a percentage. Bar type: the shown part grows from the
// midpoint along the axes whose change rate is 1 (midpoint (0, 0.5), rate (1, 0) fills from the
// left edge); an axis with rate 0 is always shown whole.

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace sky {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Retains the sprite (which is drawn by the timer, not added as a child). Content size is
    /// the sprite's; anchor (0.5, 0.5). A null sprite gives an empty timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    /// Radial timers are drawn as bars here (the game uses bars only).
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _rate; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    Sprite* getSprite() const { return _sprite.get(); }
    void setSprite(Sprite* sprite);

    /// The shown part as fractions of the sprite (x from the left, y from the bottom).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "ProgressTimer"; }
    void describe(NodeDescription& out) const override;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _rate{1.f, 1.f};
    float _percentage = 0;
};

}  // namespace sky

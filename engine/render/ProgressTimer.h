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
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    /// The shown part as fractions of the sprite (x from the left, y from the bottom).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "ProgressTimer"; }
    void describe(NodeDescription& out) const override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
    float percentage_ = 0;
};

}  // namespace sky

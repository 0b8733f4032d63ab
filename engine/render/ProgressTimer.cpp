/*
 * Draws a cut-out of a sprite as one quad. The setters clamp their input, visibleFraction turns
 * percentage, midpoint and rate into a 0..1 rectangle, and draw applies that rectangle to both the
 * sprite's size and its texture area.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

namespace sky {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createObject<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // Taken once, here; draw reads the sprite's current size instead.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    _midpoint = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    _rate = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

// NaN is caught first because clamp would pass it through.
void ProgressTimer::setPercentage(float p) { _percentage = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 100.f); }

Rect ProgressTimer::visibleFraction() const {
    const float p = _percentage / 100.f;
    // Along an axis the shown share is p where the axis changes, all of it where it does not;
    // the share sits around the midpoint so that midpoint 0 grows from the low edge.
    const float fx = _rate.x * p + (1 - _rate.x);
    const float fy = _rate.y * p + (1 - _rate.y);
    // At 25 percent with rate (1, 0), midpoint x 0 gives x 0 and width 0.25; midpoint x 0.5 gives
    // x 0.375.
    return Rect(_midpoint.x * (1 - fx), _midpoint.y * (1 - fy), fx, fy);
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (!_sprite || !_sprite->getSpriteFrame()) return;
    const Rect f = visibleFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Rect src = _sprite->getTextureRect();
    const Size size = _sprite->getContentSize();
    QuadDraw q;
    q.texture = _sprite->getTexture();
    // Both rectangles are cut by the same fractions, so the picture is uncovered, not squeezed.
    // The bottom quarter of 100 texture rows starts at row 75.
    q.local = Rect(f.origin.x * size.width, f.origin.y * size.height, f.size.width * size.width,
                   f.size.height * size.height);
    // Texture rows run down while the fractions run up.
    q.source = Rect(src.origin.x + f.origin.x * src.size.width,
                    src.origin.y + (1 - f.origin.y - f.size.height) * src.size.height,
                    f.size.width * src.size.width, f.size.height * src.size.height);
    q.transform = &worldTransform;
    Color3B own = getDisplayedColor(), sc = _sprite->getColor();
    // The sprite's own tint and opacity multiply the timer's, with 255 as neutral.
    q.color = Color4B(uint8_t(own.r * sc.r / 255), uint8_t(own.g * sc.g / 255), uint8_t(own.b * sc.b / 255),
                      uint8_t(getDisplayedOpacity() * _sprite->getOpacity() / 255));
    q.blend = _sprite->getBlendMode();
    if (q.color.a == 0) return;
    renderer.drawQuad(q);
}

void ProgressTimer::describe(NodeDescription& out) const {
    Node::describe(out);
    out.number("percentage", _percentage);
}

}  // namespace sky

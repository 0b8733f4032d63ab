/*
 * Draws one untextured rectangle in the node's displayed colour and opacity. The creation and init
 * paths end in the three-argument initWithColor, which stores colour, opacity and size on the node
 * for draw to read.
 */
#include "engine/render/LayerColor.h"

#include "engine/core/Director.h"

namespace sky {

LayerColor* LayerColor::create() { return createObject<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = create();
    if (l) l->initWithColor(color);
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = create();
    if (l) l->initWithColor(color, width, height);
    return l;
}

bool LayerColor::init() { return Layer::init() && initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    // The size is read once, so a later change of the visible size does not resize the layer.
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    // Zero alpha hides a blended rectangle, but Opaque mode still draws it.
    if (c.a == 0 && _blend != BlendMode::Opaque) return;
    QuadDraw q;
    q.local = Rect(Vec2::ZERO, getContentSize());
    q.transform = &worldTransform;
    q.color = c;
    q.blend = _blend;
    renderer.drawQuad(q);
}

}  // namespace sky

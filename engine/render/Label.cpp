#include "engine/render/Label.h"

#include <cmath>

#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"

namespace sky {

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createObject<Label>(text, font, size, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& font, float size, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    font_ = font;
    size_ = size;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setSystemFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    refresh();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    refresh();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_) return;
    dimensions_ = Size(width, height);
    refresh();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    refresh();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

void Label::refresh() {
    const int wrap = dimensions_.width > 0 ? int(dimensions_.width) : 0;
    Image img = renderText(text_, font_, int(std::lround(size_)), wrap, hAlign_);
    ++renders_;
    if (img.empty()) {
        texture_.reset();
        textRect_ = Rect::ZERO;
        // An empty string still takes its box when one was asked for.
        bool fontOk = !resolveFontPath(font_).empty();
        setContentSize(fontOk ? Size(std::max(0.f, dimensions_.width), std::max(0.f, dimensions_.height))
                              : Size::ZERO);
        return;
    }
    const float tw = float(img.width()), th = float(img.height());
    const float w = dimensions_.width > 0 ? dimensions_.width : tw;
    const float h = dimensions_.height > 0 ? dimensions_.height : th;
    float x = 0, y = h - th;
    if (dimensions_.width > 0) {
        if (hAlign_ == TextHAlignment::Center) x = (w - tw) / 2;
        if (hAlign_ == TextHAlignment::Right) x = w - tw;
    }
    if (dimensions_.height > 0) {
        if (vAlign_ == TextVAlignment::Center) y = (h - th) / 2;
        if (vAlign_ == TextVAlignment::Bottom) y = 0;
    }
    textRect_ = Rect(std::floor(x), std::floor(y), tw, th);
    texture_ = Texture2D::createWithImage(std::move(img), "<label>");
    setContentSize(Size(w, h));
}

void Label::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (!texture_) return;
    QuadDraw q;
    q.texture = texture_.get();
    q.source = Rect(0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh()));
    q.local = textRect_;
    q.transform = &worldTransform;
    q.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    if (q.color.a == 0) return;
    renderer.drawQuad(q);
}

void Label::describe(NodeDescription& out) const {
    Node::describe(out);
    out.text("text", text_);
}

}  // namespace sky

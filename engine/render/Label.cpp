/*
 * Turns a string into one texture and draws it as a single tinted quad. init and the setters store
 * their value and call refresh, which renders the text, places the picture in the content box and
 * sets the content size; draw then submits that stored result. A setter given the value it already
 * holds returns early, which avoids another render.
 */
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
    _text = text;
    _font = font;
    _size = size;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    refresh();
}

void Label::setSystemFontSize(float size) {
    if (size == _size) return;
    _size = size;
    refresh();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == _font) return;
    _font = font;
    refresh();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == _dimensions) return;
    _dimensions = Size(width, height);
    refresh();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == _hAlign) return;
    _hAlign = a;
    refresh();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == _vAlign) return;
    _vAlign = a;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
}

void Label::refresh() {
    // The wrap width is cut to whole units (120.7 wraps at 120); 0 means no wrapping, and a
    // negative width counts as 0.
    const int wrap = _dimensions.width > 0 ? int(_dimensions.width) : 0;
    Image img = renderText(_text, _font, int(std::lround(_size)), wrap, _hAlign);
    ++_renders;
    if (img.empty()) {
        // Dropping the old texture makes draw return early, so the previous text does not stay on
        // screen.
        _texture.reset();
        _textRect = Rect::ZERO;
        // An empty string still takes its box when one was asked for.
        bool fontOk = !resolveFontPath(_font).empty();
        setContentSize(fontOk ? Size(std::max(0.f, _dimensions.width), std::max(0.f, _dimensions.height))
                              : Size::ZERO);
        return;
    }
    const float tw = float(img.width()), th = float(img.height());
    const float w = _dimensions.width > 0 ? _dimensions.width : tw;
    const float h = _dimensions.height > 0 ? _dimensions.height : th;
    // y grows upwards, so h - th puts the text at the top. With h = 40 and th = 16, Top gives 24,
    // Center 12 and Bottom 0. Without a fixed height h equals th and y is 0.
    float x = 0, y = h - th;
    if (_dimensions.width > 0) {
        if (_hAlign == TextHAlignment::Center) x = (w - tw) / 2;
        if (_hAlign == TextHAlignment::Right) x = w - tw;
    }
    if (_dimensions.height > 0) {
        if (_vAlign == TextVAlignment::Center) y = (h - th) / 2;
        if (_vAlign == TextVAlignment::Bottom) y = 0;
    }
    // Whole offsets keep the texture from starting between two units: a 50 wide text centred in
    // 101 gives 25.5, stored as 25.
    _textRect = Rect(std::floor(x), std::floor(y), tw, th);
    // The image is moved away here, which is why its size was read into tw and th beforehand.
    _texture = Texture2D::createWithImage(std::move(img), "<label>");
    setContentSize(Size(w, h));
}

void Label::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (!_texture) return;
    QuadDraw q;
    q.texture = _texture.get();
    q.source = Rect(0, 0, float(_texture->getPixelsWide()), float(_texture->getPixelsHigh()));
    q.local = _textRect;
    q.transform = &worldTransform;
    q.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    if (q.color.a == 0) return;
    renderer.drawQuad(q);
}

void Label::describe(NodeDescription& out) const {
    Node::describe(out);
    out.text("text", _text);
}

}  // namespace sky

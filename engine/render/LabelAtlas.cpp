#include "engine/render/LabelAtlas.h"

#include <cctype>
#include <charconv>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace sky {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return createObject<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    _texture = TextureCache::getInstance()->addImage(charMapFile);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    _text.assign(1, '\x01');  // differs from any text, so setString lays out
    setString(text);
    return true;
}

void LabelAtlas::mapCharacter(char c, int glyph) {
    for (auto& m : _mapped) {
        if (m.first == c) {
            m.second = glyph;
            layout();
            return;
        }
    }
    _mapped.emplace_back(c, glyph);
    layout();
}

void LabelAtlas::setString(const std::string& text) {
    _showsNumber = false;
    assign(text);
}

void LabelAtlas::setNumber(int value) {
    if (_showsNumber && value == _number) return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    assign(std::string_view(digits, static_cast<size_t>(end - digits)));
    _showsNumber = true;
    _number = value;
}

void LabelAtlas::assign(std::string_view text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelAtlas::layout() {
    _glyphs.clear();
    const int glyphCount =
        (_texture->getPixelsWide() / _itemWidth) * (_texture->getPixelsHigh() / _itemHeight);
    for (unsigned char c : _text) {
        int index = int(c) - _startChar;
        for (const auto& m : _mapped)
            if (static_cast<unsigned char>(m.first) == c) index = m.second;
        if (index >= 0 && index < glyphCount) {
            _glyphs.push_back(index);
        } else if (!_reportedMissing) {
            // Once per label: a HUD number is set again every frame.
            _reportedMissing = true;
            SKY_LOGW("LabelAtlas: \"%s\" has no glyph for character %d ('%c') in \"%s\"",
                     _texture->getPath().c_str(), int(c), std::isprint(c) ? int(c) : '?', _text.c_str());
        }
    }
    setContentSize(Size(float(_glyphs.size()) * float(_itemWidth), float(_itemHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (_glyphs.empty()) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) return;
    const int cols = _texture->getPixelsWide() / _itemWidth;
    QuadDraw q;
    q.texture = _texture.get();
    q.transform = &worldTransform;
    q.color = color;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        int g = _glyphs[i];
        q.source = Rect(float((g % cols) * _itemWidth), float((g / cols) * _itemHeight), float(_itemWidth),
                        float(_itemHeight));
        q.local = Rect(float(i) * float(_itemWidth), 0, float(_itemWidth), float(_itemHeight));
        renderer.drawQuad(q);
    }
}

void LabelAtlas::describe(NodeDescription& out) const {
    Node::describe(out);
    out.text("text", _text);
}

}  // namespace sky

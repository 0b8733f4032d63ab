/*
 * Draws text as a row of equal cells cut from one picture. Characters pass through a 256-entry
 * table to a list of cell indices, and draw submits one quad per index. The table depends on the
 * texture, cell size, start character and mappings, so it is rebuilt before layout when a mapping
 * changes. Numbers have quicker paths that edit text and indices in place and must leave the same
 * result as layout.
 */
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
    // glyphCount and draw divide by these sizes, so zero must be refused before anything else
    // runs.
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    _texture = TextureCache::getInstance()->addImage(charMapFile);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Needs the texture, both sizes and the start character set above, and must come before
    // setString, whose layout reads the table.
    buildGlyphTable();
    _text.assign(1, '\x01');  // differs from any text, so setString lays out
    setString(text);
    return true;
}

// Replaces the character's earlier mapping if it has one, so _mapped holds one entry per
// character. Text already shown changes too.
void LabelAtlas::mapCharacter(char c, int glyph) {
    for (auto& m : _mapped) {
        if (m.first == c) {
            m.second = glyph;
            buildGlyphTable();
            layout();
            return;
        }
    }
    _mapped.emplace_back(c, glyph);
    buildGlyphTable();
    layout();
}

void LabelAtlas::setString(const std::string& text) {
    // Leaves number mode, so the next setNumber goes through showNumber and does not compare with
    // a stale _number.
    _showsNumber = false;
    assign(text);
}

void LabelAtlas::showNumber(int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view text(digits, static_cast<size_t>(end - digits));
    // Set even when the text turns out equal: after setString("42"), setNumber(42) changes no
    // glyph but lets later calls step from 42.
    _showsNumber = true;
    _number = value;
    if (text == _text) return;
    // As many digits as before, all drawn (a counter that did not gain a digit): layout would
    // give one glyph per character, so only the characters and glyphs change, in place.
    const size_t n = text.size();
    if (n == _text.size() && n == _glyphs.size()) {
        const int glyphCount = this->glyphCount();
        bool drawn = true;
        // The casts turn a negative index into a huge unsigned value, so one comparison checks
        // both ends of the range.
        for (unsigned char c : text)
            if (static_cast<unsigned>(_glyphOf[c]) >= static_cast<unsigned>(glyphCount)) drawn = false;
        if (drawn) {
            for (size_t i = 0; i < n; ++i) {
                _text[i] = text[i];
                _glyphs[i] = _glyphOf[static_cast<unsigned char>(text[i])];
            }
            setContentSize(Size(float(_glyphs.size()) * float(_itemWidth), float(_itemHeight)));
            return;
        }
    }
    _text = text;
    layout();
}

int LabelAtlas::glyphCount() const {
    // Counts whole cells: a picture 100 wide with cells of 12 has 8 columns, and the last 4 pixels
    // are ignored.
    return (_texture->getPixelsWide() / _itemWidth) * (_texture->getPixelsHigh() / _itemHeight);
}

void LabelAtlas::assign(std::string_view text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelAtlas::buildGlyphTable() {
    for (int c = 0; c < 256; ++c) {
        // With a start character of 48, 'A' (65) gives 17 and '-' (45) gives -3. Out-of-range
        // values stay in the table; its readers check them.
        int index = c - _startChar;
        for (const auto& m : _mapped)
            if (static_cast<unsigned char>(m.first) == c) index = m.second;
        _glyphOf[static_cast<size_t>(c)] = index;
    }
    const int glyphCount = this->glyphCount();
    // stepNumber relies on this flag to skip range checks while carrying, as in 199 to 203, where
    // all three digits change.
    _drawsEveryDigit = true;
    for (unsigned char c = '0'; c <= '9'; ++c)
        if (static_cast<unsigned>(_glyphOf[c]) >= static_cast<unsigned>(glyphCount)) _drawsEveryDigit = false;
}

void LabelAtlas::layout() {
    _glyphs.clear();
    const int glyphCount = this->glyphCount();
    for (unsigned char c : _text) {
        const int index = _glyphOf[c];
        if (index >= 0 && index < glyphCount) {
            // Skipped characters leave _glyphs shorter than _text, and draw places by position in
            // _glyphs, so no gap shows.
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
    // Cannot be 0 here: an index enters _glyphs only if it is below glyphCount, which needs at
    // least one column.
    const int cols = _texture->getPixelsWide() / _itemWidth;
    QuadDraw q;
    q.texture = _texture.get();
    q.transform = &worldTransform;
    q.color = color;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        int g = _glyphs[i];
        // Cells are numbered row by row: with 8 columns and cells of 12 by 16, glyph 13 is column
        // 5, row 1, at (60, 16).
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

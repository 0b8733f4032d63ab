#pragma once
// Text from a character-map picture: glyphs of a fixed size in rows, starting at one character.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace sky {

class LabelAtlas : public Node {
public:
    /// Character c is glyph c - startChar of the map unless mapCharacter says otherwise. A
    /// character with no glyph takes no space and draws nothing; the first one a label meets is
    /// logged, once per label. Content size = drawn glyphs x itemWidth by itemHeight.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
              int startChar);

    /// Draws c with glyph `glyph` of the map (a sign kept after the digits, say); lays out again.
    void mapCharacter(char c, int glyph);
    void setString(const std::string& text);
    /// Shows `value` in decimal digits; a number shown already costs one comparison (a HUD
    /// number is set every frame).
    void setNumber(int value) {
        if (_showsNumber && value == _number) return;
        // A counter a few steps up (the distance, every frame) changes its last digits only.
        if (!_showsNumber || _number < 0 || value < _number || value - _number > 9 || !stepNumber(value))
            showNumber(value);
    }
    const std::string& getString() const { return _text; }
    /// Number of glyphs drawn for the current text.
    int getGlyphCount() const { return int(_glyphs.size()); }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "LabelAtlas"; }
    void describe(NodeDescription& out) const override;

private:
    std::string _text;
    RefPtr<Texture2D> _texture;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
    std::vector<int> _glyphs;  // indices into the map
    std::vector<std::pair<char, int>> _mapped;
    bool _reportedMissing = false;
    bool _showsNumber = false;  // _text is _number's digits
    int _number = 0;
    // The glyph each character names before the map's range is checked (c - startChar, or
    // its mapping): layout reads one entry per character instead of searching _mapped.
    std::array<int, 256> _glyphOf{};
    bool _drawsEveryDigit = false;  // each of '0'..'9' has a glyph in the map

    void assign(std::string_view text);
    void showNumber(int value);
    bool stepNumber(int value);
    void buildGlyphTable();
    int glyphCount() const;
    void layout();
};

// `value` is 1..9 above a _number of 0 or more: adds the difference to the digits shown, in
// place, as showNumber would lay them out. False, with nothing changed, for a number that gains
// a digit or a label that cannot draw every digit. Inline: the HUD distance steps every frame.
inline bool LabelAtlas::stepNumber(int value) {
    static constexpr long long kPowersOf10[] = {1,       10,       100,       1000,       10000,      100000,
                                                1000000, 10000000, 100000000, 1000000000, 10000000000};
    const size_t n = _text.size();
    if (!_drawsEveryDigit || n != _glyphs.size() || value >= kPowersOf10[n]) return false;
    // As many digits as before: the carry stops before it passes the first.
    int carry = value - _number;
    for (size_t i = n; carry > 0;) {
        --i;
        int d = (_text[i] - '0') + carry;
        carry = d >= 10 ? 1 : 0;
        if (carry) d -= 10;
        _text[i] = static_cast<char>('0' + d);
        _glyphs[i] = _glyphOf[static_cast<unsigned char>(_text[i])];
    }
    _number = value;
    setContentSize(Size(float(_glyphs.size()) * float(_itemWidth), float(_itemHeight)));
    return true;
}

}  // namespace sky

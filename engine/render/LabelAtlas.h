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

}  // namespace sky

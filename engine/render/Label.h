#pragma once
// Text in a TrueType font (SDL_ttf). The text is rendered white once per text/size/width change
// and tinted by the node's displayed colour when drawn.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace sky {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    /// `font` is a file under the resources ("Arial.ttf" means the bundled Liberation Sans,
    /// other names are tried as given and under "fonts/"). `dimensions.width` > 0 wraps lines at
    /// that width and aligns them in it; `dimensions.height` > 0 fixes the height. A font that
    /// cannot be found logs once; the label then has size 0 and draws nothing.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    using Node::init;
    bool init(const std::string& text, const std::string& font, float size, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _size; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _font; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    void setVerticalAlignment(TextVAlignment a);
    /// Same as setColor with the colour part; the alpha sets the opacity.
    void setTextColor(const Color4B& color);
    /// Number of times the text was rendered to a texture (re-rendering is what the cache saves).
    int getRenderCount() const { return _renders; }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "Label"; }
    void describe(NodeDescription& out) const override;

private:
    void refresh();

    std::string _text;
    std::string _font;
    float _size = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::Left;
    TextVAlignment _vAlign = TextVAlignment::Top;
    RefPtr<Texture2D> _texture;
    Rect _textRect;  // where the rendered text sits in the content box
    int _renders = 0;
};

}  // namespace sky

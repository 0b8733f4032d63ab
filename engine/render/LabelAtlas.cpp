#include "engine/render/LabelAtlas.h"

#include <cctype>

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
    texture_ = TextureCache::getInstance()->addImage(charMapFile);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    text_.assign(1, '\x01');  // differs from any text, so setString lays out
    setString(text);
    return true;
}

void LabelAtlas::mapCharacter(char c, int glyph) {
    for (auto& m : mapped_) {
        if (m.first == c) {
            m.second = glyph;
            layout();
            return;
        }
    }
    mapped_.emplace_back(c, glyph);
    layout();
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelAtlas::layout() {
    glyphs_.clear();
    const int glyphCount =
        (texture_->getPixelsWide() / itemWidth_) * (texture_->getPixelsHigh() / itemHeight_);
    for (unsigned char c : text_) {
        int index = int(c) - startChar_;
        for (const auto& m : mapped_)
            if (static_cast<unsigned char>(m.first) == c) index = m.second;
        if (index >= 0 && index < glyphCount) {
            glyphs_.push_back(index);
        } else if (!reportedMissing_) {
            // Once per label: a HUD number is set again every frame.
            reportedMissing_ = true;
            SKY_LOGW("LabelAtlas: \"%s\" has no glyph for character %d ('%c') in \"%s\"",
                     texture_->getPath().c_str(), int(c), std::isprint(c) ? int(c) : '?', text_.c_str());
        }
    }
    setContentSize(Size(float(glyphs_.size()) * float(itemWidth_), float(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (glyphs_.empty()) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (color.a == 0) return;
    const int cols = texture_->getPixelsWide() / itemWidth_;
    QuadDraw q;
    q.texture = texture_.get();
    q.transform = &worldTransform;
    q.color = color;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        int g = glyphs_[i];
        q.source = Rect(float((g % cols) * itemWidth_), float((g / cols) * itemHeight_), float(itemWidth_),
                        float(itemHeight_));
        q.local = Rect(float(i) * float(itemWidth_), 0, float(itemWidth_), float(itemHeight_));
        renderer.drawQuad(q);
    }
}

void LabelAtlas::describe(NodeDescription& out) const {
    Node::describe(out);
    out.text("text", text_);
}

}  // namespace sky

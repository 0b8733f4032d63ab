#pragma once
// A named rectangle of a texture: one picture of an atlas, or a whole image file.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace sky {

class SpriteFrame : public Ref {
public:
    /// `rect` in texture pixels, y down from the top left. The texture is retained. Autoreleased.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, std::string name = {});
    /// The whole placeholder checker, for a missing picture.
    static SpriteFrame* placeholder();

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    /// Size in design units (one texture pixel is one unit).
    Size getOriginalSize() const { return rect_.size; }
    const std::string& getName() const { return name_; }
    bool isPlaceholder() const { return texture_ && texture_->isPlaceholder(); }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string name_;
};

}  // namespace sky

#pragma once
// A named rectangle of a texture: one picture of an atlas, or a whole image file.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace sky {

class SpriteFrame : public Ref {
public:
    /// `rect` in texture pixels, y down from the top left. The texture is retained. Autoreleased.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, std::string name = {});
    /// A frame of a packed atlas: `rect` is where its pixels lie in the texture (h x w when
    /// `rotated`, stored turned 90 degrees clockwise); `offset` moves the trimmed picture's centre
    /// from the centre of the untrimmed `originalSize` (y up). Autoreleased.
    static SpriteFrame* createPacked(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                     Size originalSize, std::string name = {});
    /// The whole placeholder checker, for a missing picture.
    static SpriteFrame* placeholder();

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    /// Size in design units (one texture pixel is one unit), before any trimming.
    Size getOriginalSize() const { return _originalSize; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const { return _offset; }
    /// Where the stored pixels land inside the original size, in node units (y up).
    Rect getTrimmedRect() const;
    /// Fills the texture, source, local rectangle, transform and flips of a quad drawing this
    /// frame at its original size and place under `world`. A rotated frame is drawn from an
    /// upright copy of its pixels, made on first use (waiting for them only when `mayWait`);
    /// until then it is turned through `scratch`, which must outlive the draw call.
    void fillQuad(QuadDraw& quad, const Mat4& world, Mat4& scratch, bool flipX, bool flipY,
                  bool mayWait) const;
    const std::string& getName() const { return _name; }
    bool isPlaceholder() const { return _texture && _texture->isPlaceholder(); }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    mutable RefPtr<Texture2D> _upright;  // a rotated frame's pixels turned back, once drawn
    std::string _name;
};

}  // namespace sky

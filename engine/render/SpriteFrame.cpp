/*
 * Maps a picture's rectangle in a texture to a quad inside its untrimmed size. Whole pictures and
 * atlas frames are both built by createPacked. fillQuad then places the trimmed rectangle, mirrors
 * it for flips and undoes a packer's rotation, either by drawing a cached upright copy or, while
 * the pixels are still decoding, by turning the quad.
 */
#include "engine/render/SpriteFrame.h"

#include <cmath>
#include <cstring>

namespace sky {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, std::string name) {
    return createPacked(texture, rect, false, Vec2::ZERO, rect.size, std::move(name));
}

SpriteFrame* SpriteFrame::createPacked(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                       Size originalSize, std::string name) {
    auto* f = new SpriteFrame();
    f->_texture = texture;
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    f->_name = std::move(name);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::placeholder() {
    Texture2D* t = Texture2D::placeholder();
    return createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

Rect SpriteFrame::getTrimmedRect() const {
    // A rotated frame is stored h x w, so its sides are swapped back. Stored 40 x 60 in a 100 x 80
    // original with offset (5, -3), it gives w 60, h 40, x = 20 + 5 = 25 and y = 20 - 3 = 17.
    const float w = _rotated ? _rect.size.height : _rect.size.width;
    const float h = _rotated ? _rect.size.width : _rect.size.height;
    return Rect((_originalSize.width - w) / 2 + _offset.x, (_originalSize.height - h) / 2 + _offset.y, w, h);
}

namespace {

// Packers store a rotated frame turned 90 degrees clockwise; this turns its pixels back.
Image uprightCopy(const Image& atlas, const Rect& stored) {
    const int sx = int(std::lround(stored.origin.x)), sy = int(std::lround(stored.origin.y));
    const int sw = int(std::lround(stored.size.width)), sh = int(std::lround(stored.size.height));
    Image out(sh, sw);
    for (int y = 0; y < sw; ++y)
        for (int x = 0; x < sh; ++x) {
            // Output row 0 is the stored right-hand column read downwards: with sw 40, pixel (0,
            // 0) comes from (sx + 39, sy).
            const int ax = sx + sw - 1 - y, ay = sy + x;
            if (ax >= 0 && ay >= 0 && ax < atlas.width() && ay < atlas.height())
                std::memcpy(out.pixel(x, y), atlas.pixel(ax, ay), 4);
        }
    return out;
}

}  // namespace

void SpriteFrame::fillQuad(QuadDraw& q, const Mat4& world, Mat4& scratch, bool flipX, bool flipY,
                           bool mayWait) const {
    Rect t = getTrimmedRect();
    // A flipped sprite mirrors the trimmed picture's place inside the original too.
    if (flipX) t.origin.x = _originalSize.width - t.origin.x - t.size.width;
    if (flipY) t.origin.y = _originalSize.height - t.origin.y - t.size.height;
    q.texture = _texture.get();
    q.source = _rect;
    // image() blocks until decoding ends, so a renderer that does not wait skips this and tries
    // again on a later draw.
    if (_rotated && !_upright && _texture && (mayWait || !_texture->isDecoding()))
        _upright = Texture2D::createWithImage(uprightCopy(_texture->image(), _rect),
                                              _texture->getPath() + "#" + _name);
    if (_upright) {
        q.texture = _upright.get();
        q.source = Rect(Vec2::ZERO, t.size);
    }
    if (!_rotated || _upright) {
        q.local = t;
        q.transform = &world;
        q.flipX = flipX;
        q.flipY = flipY;
        return;
    }
    // Not decoded yet: the stored pixels, drawn as they lie, turned a quarter counter-clockwise onto `t`:
    // node x = t.x + t.w - quad y, node y = t.y + quad x.
    Mat4 turn;
    // With `t` at (25, 17) sized 60 x 40, quad corner (0, 0) lands on (85, 17) and (40, 60) on
    // (25, 57).
    turn.m[0] = 0;
    turn.m[1] = 1;
    turn.m[4] = -1;
    turn.m[5] = 0;
    turn.m[12] = t.origin.x + t.size.width;
    turn.m[13] = t.origin.y;
    scratch = world * turn;
    q.local = Rect(Vec2::ZERO, _rect.size);
    q.transform = &scratch;
    // The quad's x axis runs along the node's y here, so the two flips trade places.
    q.flipX = flipY;
    q.flipY = flipX;
}

}  // namespace sky

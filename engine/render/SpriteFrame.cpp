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
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->name_ = std::move(name);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::placeholder() {
    Texture2D* t = Texture2D::placeholder();
    return createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

Rect SpriteFrame::getTrimmedRect() const {
    const float w = rotated_ ? rect_.size.height : rect_.size.width;
    const float h = rotated_ ? rect_.size.width : rect_.size.height;
    return Rect((originalSize_.width - w) / 2 + offset_.x, (originalSize_.height - h) / 2 + offset_.y, w, h);
}

namespace {

// Packers store a rotated frame turned 90 degrees clockwise; this turns its pixels back.
Image uprightCopy(const Image& atlas, const Rect& stored) {
    const int sx = int(std::lround(stored.origin.x)), sy = int(std::lround(stored.origin.y));
    const int sw = int(std::lround(stored.size.width)), sh = int(std::lround(stored.size.height));
    Image out(sh, sw);
    for (int y = 0; y < sw; ++y)
        for (int x = 0; x < sh; ++x) {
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
    if (flipX) t.origin.x = originalSize_.width - t.origin.x - t.size.width;
    if (flipY) t.origin.y = originalSize_.height - t.origin.y - t.size.height;
    q.texture = texture_.get();
    q.source = rect_;
    if (rotated_ && !upright_ && texture_ && (mayWait || !texture_->isDecoding()))
        upright_ = Texture2D::createWithImage(uprightCopy(texture_->image(), rect_),
                                              texture_->getPath() + "#" + name_);
    if (upright_) {
        q.texture = upright_.get();
        q.source = Rect(Vec2::ZERO, t.size);
    }
    if (!rotated_ || upright_) {
        q.local = t;
        q.transform = &world;
        q.flipX = flipX;
        q.flipY = flipY;
        return;
    }
    // Not decoded yet: the stored pixels, drawn as they lie, turned a quarter counter-clockwise onto `t`:
    // node x = t.x + t.w - quad y, node y = t.y + quad x.
    Mat4 turn;
    turn.m[0] = 0;
    turn.m[1] = 1;
    turn.m[4] = -1;
    turn.m[5] = 0;
    turn.m[12] = t.origin.x + t.size.width;
    turn.m[13] = t.origin.y;
    scratch = world * turn;
    q.local = Rect(Vec2::ZERO, rect_.size);
    q.transform = &scratch;
    q.flipX = flipY;
    q.flipY = flipX;
}

}  // namespace sky

#include "engine/render/SpriteFrame.h"

namespace sky {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, std::string name) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->name_ = std::move(name);
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::placeholder() {
    Texture2D* t = Texture2D::placeholder();
    return createWithTexture(t, Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

}  // namespace sky

/*
 * Resolves a file, an atlas frame name, a texture or a ready frame to a single SpriteFrame and
 * draws it as one quad. The setters all end in setSpriteFrame(SpriteFrame*), which stores the
 * frame and resizes the node to it. Missing input is swapped for the placeholder on the way there,
 * so only a sprite never given a frame has none, and drawing and describing check for that.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace sky {

namespace {

// addImage answers with the placeholder when it cannot load, so `t` needs no null check, and the
// size is known even while the pixels are still decoding.
SpriteFrame* frameForFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    return SpriteFrame::createWithTexture(t,
                                          Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())));
}

SpriteFrame* frameForName(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return f;
    SKY_LOGE("sprite frame not found: %s (showing the placeholder)", name.c_str());
    return SpriteFrame::placeholder();
}

}  // namespace

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrameName(name);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    setSpriteFrame(frameForFile(file));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    setSpriteFrame(frameForName(name));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& file) { setSpriteFrame(frameForFile(file)); }

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        SKY_LOGE("null texture given to a sprite (showing the placeholder)");
        texture = Texture2D::placeholder();
    }
    setSpriteFrame(SpriteFrame::createWithTexture(
        texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()))));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        SKY_LOGE("null sprite frame given to a sprite (showing the placeholder)");
        frame = SpriteFrame::placeholder();
    }
    // The RefPtr keeps the autoreleased frame alive. The node takes the untrimmed size: a 100 x 80
    // picture trimmed to 60 x 40 still measures 100 x 80.
    _frame = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) { setSpriteFrame(frameForName(name)); }

// The new frame carries no name, rotation or trim offset, so an atlas sprite then measures
// rect.size and describes itself by its texture.
void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* t = getTexture();
    if (!t) return;
    setSpriteFrame(SpriteFrame::createWithTexture(t, rect));
}

const Rect& Sprite::getTextureRect() const { return _frame ? _frame->getRect() : Rect::ZERO; }

Color4B Sprite::displayedColor4B() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }

void Sprite::draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) {
    if (!_frame) return;
    QuadDraw q;
    // Must outlive drawQuad: for a rotated frame with no upright copy yet, q.transform points here
    // instead of at worldTransform.
    Mat4 turned;
    _frame->fillQuad(q, worldTransform, turned, _flipX, _flipY, renderer.waitsForPictures());
    q.color = displayedColor4B();
    q.blend = _blend;
    if (q.color.a == 0) return;
    renderer.drawQuad(q);
}

void Sprite::describe(NodeDescription& out) const {
    Node::describe(out);
    if (!_frame) return;
    // Frames made straight from a file or texture have no name, so those report the path.
    if (!_frame->getName().empty())
        out.text("frame", _frame->getName());
    else if (Texture2D* t = _frame->getTexture())
        out.text("texture", t->getPath());
}

}  // namespace sky

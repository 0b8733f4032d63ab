#pragma once
// A node showing one rectangle of a texture. Every way of making one gives a sprite: a missing
// file or frame logs one line and shows the 32 x 32 placeholder checker.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace sky {

class Sprite : public Node {
public:
    /// An empty sprite: draws nothing, content size 0 until given a texture or frame.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows the whole picture of `file` (through the texture cache); content size follows it.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    /// The frame shown now (null for an empty sprite).
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows another rectangle of the current texture (pixels, y down); content size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const;

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "Sprite"; }
    /// Adds "frame" (the frame name) when shown from an atlas frame, else "texture" (the file).
    void describe(NodeDescription& out) const override;

    /// The colour and alpha a drawing of this node uses (displayed colour and opacity).
    Color4B displayedColor4B() const;

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace sky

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
    Texture2D* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    /// The frame shown now (null for an empty sprite).
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    /// Shows another rectangle of the current texture (pixels, y down); content size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const;

    void setFlippedX(bool flipped) { _flipX = flipped; }
    void setFlippedY(bool flipped) { _flipY = flipped; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "Sprite"; }
    /// Adds "frame" (the frame name) when shown from an atlas frame, else "texture" (the file).
    void describe(NodeDescription& out) const override;

    /// The colour and alpha a drawing of this node uses (displayed colour and opacity).
    Color4B displayedColor4B() const;

private:
    RefPtr<SpriteFrame> _frame;
    bool _flipX = false;
    bool _flipY = false;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace sky

#pragma once
// A solid rectangle: full screen by default. Colour and opacity are the node's own.

#include "engine/core/Layer.h"
#include "engine/render/Renderer.h"

namespace sky {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    /// Covers the visible size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode mode) { _blend = mode; }

    void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags) override;
    const char* getTypeName() const override { return "LayerColor"; }

private:
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace sky

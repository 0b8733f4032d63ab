#pragma once
// The Renderer over an SDL_Renderer: plain and rotated copies for 2D-affine quads, batched
// geometry for projected ones, clip rectangles for rectangular stencils.

#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace sky {

class SdlRenderer : public Renderer {
public:
    /// Draws through `renderer`, which must outlive this object (not owned).
    explicit SdlRenderer(SDL_Renderer* renderer);
    /// An offscreen software renderer drawing into its own RGBA surface of w x h pixels.
    /// Null (one log line) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    SDL_Renderer* sdlRenderer() const;
    /// Output size in pixels.
    int outputWidth() const;
    int outputHeight() const;

    void beginFrame(const Rect& viewport, float scale, const Size& designSize, Color4B clear) override;
    void endFrame() override;
    void present() override;
    std::unique_ptr<GpuTexture> createTexture(const Image& image) override;
    /// The software renderer's textures are plain memory: pictures decode straight into them.
    bool fillsTexturesInPlace() const override;
    std::unique_ptr<GpuTexture> createTextureInPlace(int width, int height, const PixelFill& fill) override;
    void drawQuad(const QuadDraw& quad) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) override;
    void beginClip(bool inverted, float alphaThreshold) override;
    void beginClipContent() override;
    void endClip() override;
    bool readPixels(Image& out) override;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace sky

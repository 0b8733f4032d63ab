#pragma once
// A renderer that draws nothing and counts what it was asked to draw (tests, --no-render checks).

#include <vector>

#include "engine/render/Renderer.h"

namespace sky {

class NullRenderer : public Renderer {
public:
    struct Counts {
        int frames = 0;
        int quads = 0;
        int triangles = 0;
        int clips = 0;
        int textures = 0;
    };

    void beginFrame(const Rect&, float, const Size&, Color4B) override { ++_counts.frames; }
    void endFrame() override {}
    std::unique_ptr<GpuTexture> createTexture(const Image&) override;
    void drawQuad(const QuadDraw& quad) override;
    void drawTriangles(Texture2D*, const Vertex*, int count, BlendMode) override {
        _counts.triangles += count / 3;
    }
    void beginClip(bool, float) override { ++_counts.clips; }
    void beginClipContent() override {}
    void endClip() override {}

    const Counts& counts() const { return _counts; }
    /// Every quad of the frames so far, in draw order (transform pointer not kept).
    const std::vector<QuadDraw>& quads() const { return _quads; }
    void reset() {
        _counts = {};
        _quads.clear();
    }

private:
    Counts _counts;
    std::vector<QuadDraw> _quads;
};

}  // namespace sky

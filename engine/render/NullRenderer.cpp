/*
 * Nothing is drawn; quads are recorded and textures counted.
 */
#include "engine/render/NullRenderer.h"

namespace sky {

namespace {
class NullGpuTexture : public GpuTexture {};
}  // namespace

std::unique_ptr<GpuTexture> NullRenderer::createTexture(const Image&) {
    ++_counts.textures;
    return std::make_unique<NullGpuTexture>();
}

void NullRenderer::drawQuad(const QuadDraw& quad) {
    ++_counts.quads;
    _quads.push_back(quad);
    // The matrix belongs to the caller and may not outlive the call.
    _quads.back().transform = nullptr;
}

}  // namespace sky

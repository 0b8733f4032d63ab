#include "engine/render/NullRenderer.h"

namespace sky {

namespace {
class NullGpuTexture : public GpuTexture {};
}  // namespace

std::unique_ptr<GpuTexture> NullRenderer::createTexture(const Image&) {
    ++counts_.textures;
    return std::make_unique<NullGpuTexture>();
}

void NullRenderer::drawQuad(const QuadDraw& quad) {
    ++counts_.quads;
    quads_.push_back(quad);
    quads_.back().transform = nullptr;
}

}  // namespace sky

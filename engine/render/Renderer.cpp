/*
 * Gives each renderer a distinct id, counting up from 1.
 */
#include "engine/render/Renderer.h"

#include <atomic>

namespace sky {

namespace {
std::atomic<uint64_t> nextRendererId{1};
}

Renderer::Renderer() : _id(nextRendererId++) {}

}  // namespace sky

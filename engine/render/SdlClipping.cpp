#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SdlRendererImpl.h"

namespace sky {

using sdl::cross;
using sdl::intersect;

// A stencil made only of untextured shapes that exactly tile an axis-aligned rectangle and
// all pass the alpha threshold.
std::optional<SDL_FRect> SdlRenderer::Impl::stencilRect(const std::vector<Prim>& stencil,
                                                        float threshold) const {
    if (stencil.empty()) return std::nullopt;
    const int minAlpha = int(threshold * 255);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    double area = 0;
    for (const Prim& p : stencil) {
        if (p.tex || (!p.geometry && p.mod.a <= minAlpha)) return std::nullopt;
        if (p.geometry) {
            for (size_t i = 0; i + 2 < p.verts.size(); i += 3) {
                if (p.verts[i].color.a <= minAlpha) return std::nullopt;
                area +=
                    std::fabs(cross(p.verts[i].position, p.verts[i + 1].position, p.verts[i + 2].position)) /
                    2;
            }
            for (const SDL_Vertex& v : p.verts) {
                minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
                minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
            }
        } else {
            if (p.angle != 0) return std::nullopt;
            area += double(p.dst.w) * p.dst.h;
            minX = std::min(minX, p.dst.x), maxX = std::max(maxX, p.dst.x + p.dst.w);
            minY = std::min(minY, p.dst.y), maxY = std::max(maxY, p.dst.y + p.dst.h);
        }
    }
    double box = double(maxX - minX) * (maxY - minY);
    if (box <= 0 || std::fabs(area - box) > box * 0.002 + 1.0) return std::nullopt;
    return SDL_FRect{minX, minY, maxX - minX, maxY - minY};
}

void SdlRenderer::Impl::emitClipped(std::vector<Prim>& body, const SDL_Rect& region, SdlRenderer& self) {
    for (Prim p : body) {
        SDL_Rect c = region;
        if (p.clip && !intersect(*p.clip, region, c)) continue;
        p.clip = c;
        emit(std::move(p), self);
    }
}

void SdlRenderer::Impl::resolve(ClipFrame& f, SdlRenderer& self) {
    if (f.stencil.empty()) {
        if (f.inverted)
            for (Prim& p : f.body) emit(std::move(p), self);
        return;
    }
    if (auto rf = stencilRect(f.stencil, f.threshold)) {
        SDL_Rect hole{int(std::lround(rf->x)), int(std::lround(rf->y)), 0, 0};
        hole.w = int(std::lround(rf->x + rf->w)) - hole.x;
        hole.h = int(std::lround(rf->y + rf->h)) - hole.y;
        if (!f.inverted) {
            emitClipped(f.body, hole, self);
            return;
        }
        emitOutside(f.body, hole, self);
        return;
    }
    resolveWithMask(f, self);
}

// Everything but the hole, as four bands; each band replays the content in order.
void SdlRenderer::Impl::emitOutside(std::vector<Prim>& body, const SDL_Rect& hole, SdlRenderer& self) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    if (hole.w <= 0 || hole.h <= 0) {
        emitClipped(body, SDL_Rect{0, 0, ow, oh}, self);
        return;
    }
    const SDL_Rect bands[4] = {
        {0, 0, ow, std::max(0, hole.y)},
        {0, hole.y + hole.h, ow, std::max(0, oh - hole.y - hole.h)},
        {0, hole.y, std::max(0, hole.x), hole.h},
        {hole.x + hole.w, hole.y, std::max(0, ow - hole.x - hole.w), hole.h},
    };
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) emitClipped(body, b, self);
}

// Pixel bounds of what the stencil can cover, within the design area.
SDL_Rect SdlRenderer::Impl::stencilBounds(const std::vector<Prim>& stencil) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    auto add = [&](float x, float y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    for (const Prim& p : stencil) {
        if (p.geometry) {
            for (const SDL_Vertex& v : p.verts) add(v.position.x, v.position.y);
        } else {
            // A rotated copy stays within the circle around its centre.
            float cx = p.dst.x + p.dst.w / 2, cy = p.dst.y + p.dst.h / 2;
            float r = p.angle == 0 ? 0 : std::sqrt(p.dst.w * p.dst.w + p.dst.h * p.dst.h) / 2;
            float hw = p.angle == 0 ? p.dst.w / 2 : r, hh = p.angle == 0 ? p.dst.h / 2 : r;
            add(cx - hw, cy - hh);
            add(cx + hw, cy + hh);
        }
    }
    if (minX > maxX) return SDL_Rect{0, 0, 0, 0};
    SDL_Rect box{int(std::floor(minX)), int(std::floor(minY)), 0, 0};
    box.w = int(std::ceil(maxX)) - box.x;
    box.h = int(std::ceil(maxY)) - box.y;
    SDL_Rect out{0, 0, 0, 0};
    return intersect(box, viewportClip, out) ? out : SDL_Rect{0, 0, 0, 0};
}

// One target serves the content and then the stencil (each clears and reads back only its box);
// the result needs only the box. Both go once a frame draws no mask.
bool SdlRenderer::Impl::ensureMaskTargets(int w, int h, const SDL_Rect& box) {
    if (mask.target && (mask.w != w || mask.h != h)) releaseMaskTargets();
    if (mask.result && (mask.resultW < box.w || mask.resultH < box.h)) {
        SDL_DestroyTexture(mask.result);
        mask.result = nullptr;
    }
    if (mask.target && mask.result) return true;
    stateTex = nullptr;  // the new targets may take freed textures' addresses
    if (!mask.target)
        mask.target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    mask.w = w, mask.h = h;
    if (!mask.result) {
        mask.result = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
        mask.resultW = box.w, mask.resultH = box.h;
    }
    if (mask.target && mask.result) {
        SDL_SetTextureBlendMode(mask.result, SDL_BLENDMODE_BLEND);
        return true;
    }
    releaseMaskTargets();
    return false;
}

void SdlRenderer::Impl::releaseMaskTargets() {
    for (SDL_Texture* t : {mask.target, mask.result})
        if (t) SDL_DestroyTexture(t);
    mask = MaskTargets{};
}

// Draws prims into a target, only inside box, and reads that box back.
void SdlRenderer::Impl::drawIntoTarget(SDL_Texture* target, const std::vector<Prim>& prims,
                                       const SDL_Rect& box, Image& out, SdlRenderer& self) {
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    const SDL_Rect savedViewport = viewportClip;
    SDL_SetRenderTarget(r, target);
    viewportClip = box;  // every clip below is cut to the box
    clipKnown = false;
    setClip(std::nullopt, self);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, &box);
    for (const Prim& p : prims) exec(p, self);
    flush(self);
    out = Image(box.w, box.h);
    SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_RGBA32, out.data(), box.w * 4);
    SDL_SetRenderTarget(r, previous);
    viewportClip = savedViewport;
    clipKnown = false;
}

// Shapes other than rectangles: within the stencil's bounds the content and the stencil are drawn
// into two target textures, the stencil's alpha is folded into the content's on the CPU, and the
// result is drawn; outside the bounds the content is drawn (inverted) or not at all.
void SdlRenderer::Impl::resolveWithMask(ClipFrame& f, SdlRenderer& self) {
    if (!clips.empty()) {
        if (!warnedNestedMask)
            log(LogPriority::Warn, "skyrend", "nested non-rectangular clipping is drawn unclipped");
        warnedNestedMask = true;
        for (Prim& p : f.body) emit(std::move(p), self);
        return;
    }
    flush(self);
    const SDL_Rect box = stencilBounds(f.stencil);
    if (f.inverted) emitOutside(f.body, box, self);
    if (box.w <= 0 || box.h <= 0) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    maskUsed = true;
    if (!ensureMaskTargets(ow, oh, box)) {
        if (!warnedNoTargets)
            log(LogPriority::Error, "skyrend", "clipping needs render targets: %s", SDL_GetError());
        warnedNoTargets = true;
        return;
    }
    Image body, shape;
    drawIntoTarget(mask.target, f.body, box, body, self);
    drawIntoTarget(mask.target, f.stencil, box, shape, self);
    const int threshold = int(f.threshold * 255);
    uint8_t* b = body.data();
    const uint8_t* m = shape.data();
    for (size_t i = 0, n = size_t(box.w) * size_t(box.h); i < n; ++i, b += 4, m += 4) {
        const bool inside = m[3] > threshold;
        if (inside == f.inverted || b[3] == 0) {
            b[3] = 0;
            continue;
        }
        // Drawing onto transparent black darkened the colour by its alpha: undo that.
        if (b[3] < 255)
            for (int c = 0; c < 3; ++c) b[c] = uint8_t(std::min(255, b[c] * 255 / b[3]));
    }
    const SDL_Rect area{0, 0, box.w, box.h};
    SDL_UpdateTexture(mask.result, &area, body.data(), box.w * 4);
    setClip(std::nullopt, self);
    SDL_RenderCopy(r, mask.result, &area, &box);
    self.countDrawCall();
}

}  // namespace sky

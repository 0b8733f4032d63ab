#include <algorithm>

#include "engine/render/SdlRendererImpl.h"

namespace sky {

using sdl::intersect;
using sdl::toSdl;

void SdlRenderer::Impl::setClip(const std::optional<SDL_Rect>& c, SdlRenderer& self) {
    SDL_Rect want = c ? *c : viewportClip;
    if (c && !intersect(*c, viewportClip, want)) want = SDL_Rect{0, 0, 0, 0};
    if (clipKnown && currentClip && currentClip->x == want.x && currentClip->y == want.y &&
        currentClip->w == want.w && currentClip->h == want.h)
        return;
    // No scissor at all when the clip is the whole output: some drivers rasterise slower with one.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const bool whole = want.x <= 0 && want.y <= 0 && want.x + want.w >= ow && want.y + want.h >= oh;
    SDL_RenderSetClipRect(r, whole ? nullptr : &want);
    currentClip = want;
    clipKnown = true;
}

bool SdlRenderer::Impl::isOpaqueCopy(const Prim& p) const {
    return !p.geometry && p.tex && p.blend == BlendMode::Opaque && !p.clip && p.angle == 0;
}

bool SdlRenderer::Impl::coversWidth(const Prim& p, float x0, float x1) {
    return p.dst.x <= x0 && p.dst.x + p.dst.w >= x1;
}

// Clears what the held opaque copies leave uncovered (all of the design area unless their
// full-width bands span its height), then draws them.
void SdlRenderer::Impl::settleClear(SdlRenderer& self) {
    if (!clearPending) return;
    clearPending = false;
    std::vector<std::pair<float, float>> bands;
    for (const Prim& p : leading)
        if (coversWidth(p, vx, vx + vw)) bands.emplace_back(p.dst.y, p.dst.y + p.dst.h);
    std::sort(bands.begin(), bands.end());
    float reached = vy;
    for (const auto& [top, bottom] : bands) {
        if (top > reached) break;
        reached = std::max(reached, bottom);
    }
    if (reached < vy + vh) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_RenderSetClipRect(r, nullptr);
        clipKnown = false;
        SDL_RenderFillRect(r, &viewportClip);
    }
    std::vector<Prim> held;
    held.swap(leading);
    for (const Prim& p : held) exec(p, self);
}

void SdlRenderer::Impl::flush(SdlRenderer& self) {
    settleClear(self);
    if (batch.empty()) return;
    setClip(batchClip, self);
    if (batchTex) {
        SDL_SetTextureBlendMode(batchTex, toSdl(batchBlend));
        SDL_SetTextureColorMod(batchTex, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r, toSdl(batchBlend));
    }
    SDL_RenderGeometry(r, batchTex, batch.data(), int(batch.size()), nullptr, 0);
    self.countDrawCall();
    batch.clear();
}

bool SdlRenderer::Impl::sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

void SdlRenderer::Impl::exec(const Prim& p, SdlRenderer& self) {
    if (clearPending) {
        if (isOpaqueCopy(p)) {
            leading.push_back(p);
            return;
        }
        settleClear(self);
    }
    if (p.geometry) {
        if (!batch.empty() && (batchTex != p.tex || batchBlend != p.blend || !sameClip(batchClip, p.clip)))
            flush(self);
        batchTex = p.tex;
        batchBlend = p.blend;
        batchClip = p.clip;
        batch.insert(batch.end(), p.verts.begin(), p.verts.end());
        return;
    }
    flush(self);
    setClip(p.clip, self);
    if (!p.tex) {
        SDL_SetRenderDrawBlendMode(r, toSdl(p.blend));
        SDL_SetRenderDrawColor(r, p.mod.r, p.mod.g, p.mod.b, p.mod.a);
        SDL_RenderFillRectF(r, &p.dst);
    } else {
        SDL_SetTextureBlendMode(p.tex, toSdl(p.blend));
        SDL_SetTextureColorMod(p.tex, p.mod.r, p.mod.g, p.mod.b);
        SDL_SetTextureAlphaMod(p.tex, p.mod.a);
        if (p.angle == 0 && p.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, p.tex, &p.src, &p.dst);
        else
            SDL_RenderCopyExF(r, p.tex, &p.src, &p.dst, p.angle, nullptr, p.flip);
    }
    self.countDrawCall();
}

// Sends a primitive to the innermost clip being collected, or to SDL.
void SdlRenderer::Impl::emit(Prim&& p, SdlRenderer& self) {
    if (!clips.empty()) {
        ClipFrame& f = clips.back();
        (f.content ? f.body : f.stencil).push_back(std::move(p));
        return;
    }
    exec(p, self);
}

}  // namespace sky

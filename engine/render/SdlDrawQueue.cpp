/*
 * Turns pixel-space primitives into SDL calls in draw order, merging neighbouring geometry and
 * skipping redundant state. A primitive goes from emit into the innermost open clip, into the list
 * held while the frame's clear is undecided, or on to exec, which batches triangles and sends
 * copies and fills at once. Whatever needs the pixels or breaks a batch calls flush, which first
 * settles the clear and then sends the batch. The cutting code works out, from a texture's alpha,
 * which parts of a copy can be dropped or copied unblended, and execPieces draws the result. The
 * cached clip and texture state must match what SDL was last told.
 */
#include <algorithm>

#include "engine/render/SdlRendererImpl.h"

namespace sky {

namespace sdl {

namespace {

// Costs in blended pixels: a copy's own overhead, and a pixel copied without blending.
constexpr double kCopyCall = 80;
constexpr double kUnblendedPixel = 0.1;

// Columns x0 up to but not including x1, counted from the copy's left edge; equality is what lets
// neighbouring bands be joined.
struct Span {
    int x0, x1;
    bool blend;
    bool operator==(const Span& o) const { return x0 == o.x0 && x1 == o.x1 && blend == o.blend; }
};

// Cuts the copy in bands of `band` rows: per band, the columns any of its pixels shows, and
// within them the widest run of columns opaque all the way down. Bands cut alike are joined.
Pieces cutInBands(const uint8_t* pixels, int pitch, int w, int h, bool additive, int band, double& cost) {
    Pieces out;
    std::vector<uint8_t> shown(static_cast<size_t>(w)), solid(static_cast<size_t>(w));
    std::vector<Span> last;
    // Index in `out` of the first piece of the latest distinct band; the pieces from there on grow
    // when the next band is cut alike.
    size_t lastFirst = 0;
    int lastEnd = -1;
    double pixelsCost = 0;
    for (int y0 = 0; y0 < h; y0 += band) {
        const int y1 = std::min(h, y0 + band), rows = y1 - y0;
        std::fill(shown.begin(), shown.end(), 0);
        std::fill(solid.begin(), solid.end(), 1);
        for (int y = y0; y < y1; ++y) {
            // The fourth byte of an ARGB8888 pixel is its alpha on a little-endian machine, so
            // this holds for the lockable textures, which are made on such machines alone.
            const uint8_t* alpha = pixels + size_t(y) * size_t(pitch) + 3;
            for (int x = 0; x < w; ++x) {
                const uint8_t a = alpha[size_t(x) * 4];
                shown[size_t(x)] |= a != 0;
                solid[size_t(x)] &= a == 255;
            }
        }
        int l = 0;
        while (l < w && !shown[size_t(l)]) ++l;
        // A wholly clear band yields no piece and leaves lastEnd behind, so a band below the gap
        // starts new pieces even if its spans match.
        if (l == w) continue;
        int r = w;
        while (!shown[size_t(r - 1)]) --r;
        int coreL = l, coreR = l;
        // Additive copies keep an empty core: an opaque pixel still has to be added to what lies
        // under it.
        for (int x = l; !additive && x < r;) {
            if (!solid[size_t(x)]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < r && solid[size_t(e)]) ++e;
            if (e - x > coreR - coreL) coreL = x, coreR = e;
            x = e;
        }
        std::vector<Span> spans;
        const double core = double(coreR - coreL) * rows;
        // Taking out the core can add two more copies, so it must save more than 160. In a band of
        // 4 rows, 45 opaque columns save 0.9 * 180 = 162 and are split off; 44 save 158.4 and stay
        // in one blended span.
        if ((1 - kUnblendedPixel) * core > 2 * kCopyCall) {
            if (coreL > l) spans.push_back({l, coreL, true});
            spans.push_back({coreL, coreR, false});
            if (r > coreR) spans.push_back({coreR, r, true});
            pixelsCost += double(r - l) * rows - core + kUnblendedPixel * core;
        } else {
            spans.push_back({l, r, true});
            pixelsCost += double(r - l) * rows;
        }
        // Joining needs the bands to touch as well as match; the pieces then grow downwards and no
        // copy overhead is added.
        if (y0 == lastEnd && spans == last) {
            for (size_t i = lastFirst; i < out.size(); ++i) out[i].area.h += rows;
        } else {
            lastFirst = out.size();
            for (const Span& s : spans) out.push_back({SDL_Rect{s.x0, y0, s.x1 - s.x0, rows}, s.blend});
            last = std::move(spans);
        }
        lastEnd = y1;
    }
    cost = pixelsCost + kCopyCall * double(out.size());
    return out;
}

}  // namespace

// Example: a 64 x 64 part that is opaque throughout costs 80 + 4096 = 4176 whole, so a cut must
// come below 3758.4. Its bands join into one unblended piece costing 80 + 409.6 = 489.6, which
// wins. A wholly clear part gives an empty list, which means draw nothing, unlike no value, which
// means send it whole.
std::optional<Pieces> cutCopy(const uint8_t* pixels, int pitch, int w, int h, bool additive) {
    const double whole = kCopyCall + double(w) * h;
    std::optional<Pieces> best;
    double bestCost = whole * 0.9;  // a cut that saves little is not worth its bookkeeping
    // Thin bands follow the picture's outline more closely but tend to make more pieces; the cost
    // decides between them.
    for (int band : {4, 8, 16, 32}) {
        double cost = 0;
        Pieces cut = cutInBands(pixels, pitch, w, h, additive, band, cost);
        if (cost < bestCost) bestCost = cost, best = std::move(cut);
    }
    return best;
}

const Pieces* SdlGpuTexture::piecesFor(const SDL_Rect& src, bool additive) {
    // Fifteen bits each for x, y, w and h and one for additive. The fields stay apart because
    // cuttable admits only parts inside textures under 32768 pixels a side.
    const uint64_t key = uint64_t(src.x) << 46 | uint64_t(src.y) << 31 | uint64_t(src.w) << 16 |
                         uint64_t(src.h) << 1 | uint64_t(additive);
    auto it = _pieces.find(key);
    if (it == _pieces.end()) {
        std::optional<Pieces> cut;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, &src, &pixels, &pitch) == 0) {
            cut = cutCopy(static_cast<const uint8_t*>(pixels), pitch, src.w, src.h, additive);
            SDL_UnlockTexture(tex);
        }
        // A failed lock is remembered too, as a copy that goes whole. The cut is not worked out
        // again, so the texture's pixels must not change after this.
        it = _pieces.emplace(key, std::move(cut)).first;
    }
    // Map elements keep their address when the table grows, so held primitives may keep this
    // pointer as long as the texture lives.
    return it->second ? &*it->second : nullptr;
}

}  // namespace sdl

using sdl::intersect;
using sdl::toSdl;

void SdlRenderer::Impl::setClip(const std::optional<SDL_Rect>& c, SdlRenderer& self) {
    SDL_Rect want = c ? *c : viewportClip;
    // A clip that misses the viewport becomes an empty rectangle, which the test for the whole
    // output below does not mistake for no clip.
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

// A clip could cut away part of the copy and a rotation would leave corners bare, so neither
// counts as cover.
bool SdlRenderer::Impl::isOpaqueCopy(const Prim& p) const {
    return !p.geometry && p.tex && p.blend == BlendMode::Opaque && !p.clip && p.angle == 0;
}

bool SdlRenderer::Impl::coversWidth(const Prim& p, float x0, float x1) {
    return p.dst.x <= x0 && p.dst.x + p.dst.w >= x1;
}

// The frame's draws are held until it ends (or something needs its pixels): when opaque upright
// copies among them cover the design area, every pixel's colour comes from them or what is
// drawn over them, and the clear is skipped. Then the held draws go out in order.
void SdlRenderer::Impl::settleClear(SdlRenderer& self) {
    if (!clearPending) return;
    // Lowered before the held draws go out, or exec would put them back into `leading`.
    clearPending = false;
    std::vector<std::pair<float, float>> bands;
    for (const Prim& p : leading)
        if (isOpaqueCopy(p) && coversWidth(p, vx, vx + vw)) bands.emplace_back(p.dst.y, p.dst.y + p.dst.h);
    std::sort(bands.begin(), bands.end());
    float reached = vy;
    for (const auto& [top, bottom] : bands) {
        // Bands are sorted by top, so a gap here cannot be filled by a later one. For an area from
        // 0 to 600, copies at 0-400 and 380-600 reach 600 and spare the clear; 0-300 and 310-600
        // stop at 300 and it is drawn.
        if (top > reached) break;
        reached = std::max(reached, bottom);
    }
    if (reached < vy + vh) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_RenderSetClipRect(r, nullptr);
        // The clip was changed behind setClip's back, so its next call must send one again.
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
        // Vertices carry their own colours, so a tint left by an earlier copy is taken off first.
        // That makes the remembered texture state stale, hence the reset below.
        SDL_SetTextureColorMod(batchTex, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTex, 255);
        stateTex = nullptr;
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
        leading.push_back(p);
        return;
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
    // Triangles batched earlier lie under this copy or fill, so they go out first.
    flush(self);
    setClip(p.clip, self);
    if (!p.tex) {
        SDL_SetRenderDrawBlendMode(r, toSdl(p.blend));
        SDL_SetRenderDrawColor(r, p.mod.r, p.mod.g, p.mod.b, p.mod.a);
        SDL_RenderFillRectF(r, &p.dst);
    } else {
        if (p.tex != stateTex || p.blend != stateBlend || p.mod.r != stateMod.r || p.mod.g != stateMod.g ||
            p.mod.b != stateMod.b || p.mod.a != stateMod.a) {
            SDL_SetTextureBlendMode(p.tex, toSdl(p.blend));
            SDL_SetTextureColorMod(p.tex, p.mod.r, p.mod.g, p.mod.b);
            SDL_SetTextureAlphaMod(p.tex, p.mod.a);
            stateTex = p.tex;
            stateBlend = p.blend;
            stateMod = p.mod;
        }
        if (p.pieces)
            return execPieces(p, self);
        else if (p.angle == 0 && p.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, p.tex, &p.src, &p.dst);
        else
            SDL_RenderCopyExF(r, p.tex, &p.src, &p.dst, p.angle, nullptr, p.flip);
    }
    self.countDrawCall();
}

// The opaque pieces first, then the blended ones: the pieces do not overlap, so their order
// does not matter, and the blend changes once. Each lands where SDL puts the whole copy.
void SdlRenderer::Impl::execPieces(const Prim& p, SdlRenderer& self) {
    // Truncated once for the whole copy, so its pieces stay flush: with dst.x at 10.6, a piece at
    // column 5 lands at 15.
    const int x0 = int(p.dst.x), y0 = int(p.dst.y);
    for (const BlendMode blend : {BlendMode::Opaque, p.blend}) {
        for (const sdl::Piece& piece : *p.pieces) {
            if (piece.blend != (blend != BlendMode::Opaque)) continue;
            // Compared with stateBlend and written back to it, so exec's check for the next copy
            // of this texture still knows the blend SDL has.
            if (stateBlend != blend) {
                SDL_SetTextureBlendMode(p.tex, toSdl(blend));
                stateBlend = blend;
            }
            const SDL_Rect src{p.src.x + piece.area.x, p.src.y + piece.area.y, piece.area.w, piece.area.h};
            const SDL_FRect dst{float(x0 + piece.area.x), float(y0 + piece.area.y), float(piece.area.w),
                                float(piece.area.h)};
            SDL_RenderCopyF(r, p.tex, &src, &dst);
            self.countDrawCall();
        }
    }
}

// Sends a primitive to the innermost clip being collected, or to SDL.
void SdlRenderer::Impl::emit(Prim&& p, SdlRenderer& self) {
    // Until beginClipContent is called, draws inside a clip form its stencil; after that they are
    // its content.
    if (!clips.empty()) {
        ClipFrame& f = clips.back();
        (f.content ? f.body : f.stencil).push_back(std::move(p));
        return;
    }
    if (clearPending) {
        leading.push_back(std::move(p));
        return;
    }
    exec(p, self);
}

}  // namespace sky

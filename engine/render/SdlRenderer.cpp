/*
 * Implements the renderer's public side: frame set-up, textures, and the conversion of
 * design-space draws to output pixels. drawQuad makes one copy or fill when the transform stays
 * flat and unsheared, and otherwise hands two triangles to drawTriangles, which applies the
 * perspective itself. Both pass their primitives to emit, so SDL may see them later than the call.
 * beginFrame draws the letterbox bars and leaves the design area's clear pending; endFrame closes
 * open clips, settles that clear and flushes. Clips nest as a stack, each collecting a stencil and
 * then content until endClip resolves it.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRendererImpl.h"
#include "engine/render/Texture2D.h"

namespace sky {

using sdl::ClipFrame;
using sdl::cross;
using sdl::Prim;
using sdl::SdlGpuTexture;

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _impl(std::make_unique<Impl>()) {
    _impl->r = renderer;
    SDL_RendererInfo info{};
    // ARGB8888 in memory is B, G, R, A only on a little-endian machine.
    _impl->software = SDL_BYTEORDER == SDL_LIL_ENDIAN && SDL_GetRendererInfo(renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    // Set before the renderer is created, which is when SDL reads it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        log(LogPriority::Error, "skyrend", "cannot create the offscreen renderer: %s", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto out = std::make_unique<SdlRenderer>(r);
    out->_impl->surface = surface;
    out->_impl->ownsRenderer = true;
    return out;
}

// The order matters: mask targets go while the renderer still exists, and `alive` is dropped
// before SDL destroys the renderer with its textures, so that SdlGpuTexture objects outliving this
// one do not destroy theirs again. The surface is freed last because the software renderer draws
// into it.
SdlRenderer::~SdlRenderer() {
    _impl->releaseMaskTargets();
    _impl->alive.reset();
    if (_impl->ownsRenderer) SDL_DestroyRenderer(_impl->r);
    if (_impl->surface) SDL_FreeSurface(_impl->surface);
}

SDL_Renderer* SdlRenderer::sdlRenderer() const { return _impl->r; }

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->r, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->r, &w, &h);
    return h;
}

void SdlRenderer::beginFrame(const Rect& viewport, float scale, const Size& designSize, Color4B clear) {
    Impl& m = *_impl;
    resetDrawCalls();
    m.clips.clear();
    m.batch.clear();
    m.leading.clear();
    // Textures may have been changed or freed between frames, so the first copy sets its state
    // afresh.
    m.stateTex = nullptr;
    m.vx = viewport.origin.x;
    m.vy = viewport.origin.y;
    m.vw = viewport.size.width;
    m.vh = viewport.size.height;
    m.scale = scale > 0 ? scale : 1;
    m.designW = designSize.width;
    m.designH = designSize.height;
    // At this distance a vertical view of 60 degrees spans exactly the design height at z = 0, so
    // flat content keeps its size. A height of 600 gives 300 / tan(30 degrees), about 519.6.
    setEyeDistance(m.designH / 2 / std::tan(30.0f * float(M_PI) / 180));
    m.viewportClip = SDL_Rect{int(std::lround(m.vx)), int(std::lround(m.vy)), int(std::lround(m.vw)),
                              int(std::lround(m.vh))};
    SDL_RenderSetClipRect(m.r, nullptr);
    m.clipKnown = false;
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.r, 0, 0, 0, 255);
    // The letterbox bars now; the design area once the frame's first pictures show whether
    // opaque ones cover it.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m.r, &ow, &oh);
    const SDL_Rect& v = m.viewportClip;
    // Top and bottom bars take the full width and the side bars fit between them. With a 1000 x
    // 600 output and an 800 x 600 viewport at x = 100, the first two have no height and are
    // skipped, and the sides are 100 wide at x = 0 and x = 900.
    const SDL_Rect bars[4] = {{0, 0, ow, v.y},
                              {0, v.y + v.h, ow, oh - v.y - v.h},
                              {0, v.y, v.x, v.h},
                              {v.x + v.w, v.y, ow - v.x - v.w, v.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(m.r, &bar);
    m.clearColor = clear;
    // From here draws pile up in `leading` until settleClear runs, through flush or endFrame.
    m.clearPending = true;
}

void SdlRenderer::endFrame() {
    Impl& m = *_impl;
    while (!m.clips.empty()) endClip();  // an unbalanced clip must not swallow the frame
    m.settleClear(*this);
    // Settling the clear may leave triangles from the held draws in the batch, so the flush comes
    // after it.
    m.flush(*this);
    SDL_RenderSetClipRect(m.r, nullptr);
    m.clipKnown = false;
    SDL_RenderFlush(m.r);
    // A scene that clips with a shape does so every frame; the next one seldom does.
    if (!m.maskUsed) m.releaseMaskTargets();
    m.maskUsed = false;
}

void SdlRenderer::present() { SDL_RenderPresent(_impl->r); }

namespace {

// Rows converted at a time: a bounded buffer rather than a second copy of the whole picture.
constexpr size_t kConvertBytes = 256 * 1024;

// A locked texture's rows, for a decoder that writes them directly.
class LockedRows final : public PixelTarget {
public:
    LockedRows(void* pixels, int pitch, int width, int height)
        : _pixels(static_cast<unsigned char*>(pixels)),
          _pitch(size_t(pitch)),
          _width(width),
          _height(height) {}
    // The texture already has its size, so a decoder asking for another gets null and must not
    // write.
    unsigned char* rows(int width, int height, size_t& pitch) override {
        if (width != _width || height != _height) return nullptr;
        pitch = _pitch;
        return _pixels;
    }
    // Matches ARGB8888 as laid out in little-endian memory, the one case in which textures are
    // filled in place.
    Order order() const override { return Order::Bgra; }

private:
    unsigned char* _pixels;
    size_t _pitch;
    int _width, _height;
};

}  // namespace

std::unique_ptr<GpuTexture> SdlRenderer::createTexture(const Image& image) {
    if (image.empty() || !image.hasPixels()) return nullptr;
    _impl->stateTex = nullptr;  // a new texture may take a freed one's address
    // ARGB8888 is the format SDL's fast blitters and fills expect. The software renderer's are
    // streaming, which costs nothing there, so that copies can be cut by their pixels.
    const bool lockable = _impl->software;
    SDL_Texture* t = SDL_CreateTexture(_impl->r, SDL_PIXELFORMAT_ARGB8888,
                                       lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       image.width(), image.height());
    if (!t) {
        log(LogPriority::Error, "skyrend", "cannot create a %dx%d texture: %s", image.width(), image.height(),
            SDL_GetError());
        return nullptr;
    }
    const int w = image.width(), h = image.height();
    // Rows per step: a 1024-pixel row takes 4096 bytes, so 64 rows fit in the buffer. A row larger
    // than the buffer still goes through, one at a time.
    const int band = std::clamp(int(kConvertBytes / (size_t(w) * 4)), 1, h);
    std::vector<uint32_t> argb(size_t(w) * size_t(band));
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        // The image holds R, G, B, A bytes in tightly packed rows; the converted rows are packed
        // as well, so both pitches are w * 4.
        SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, image.pixel(0, y), w * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), w * 4);
        const SDL_Rect area{0, y, w, rows};
        SDL_UpdateTexture(t, &area, argb.data(), w * 4);
    }
    // The decoder knows whether a picture has any translucent pixel.
    const bool opaque = image.isOpaque();
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlGpuTexture>(t, w, h, _impl->alive, opaque, lockable);
}

bool SdlRenderer::fillsTexturesInPlace() const { return _impl->software; }

std::unique_ptr<GpuTexture> SdlRenderer::createTextureInPlace(int width, int height, const PixelFill& fill) {
    if (!_impl->software || width <= 0 || height <= 0) return nullptr;
    _impl->stateTex = nullptr;
    // Streaming, so it can be locked; in the software renderer that costs nothing more.
    SDL_Texture* t =
        SDL_CreateTexture(_impl->r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    LockedRows rows(pixels, pitch, width, height);
    bool opaque = false;
    // The row pointer is good only until the unlock below, so the fill must finish its writing
    // within this call. It also reports whether the picture is opaque; if it says nothing, the
    // texture is taken as translucent and blended.
    const bool filled = fill(rows, opaque);
    SDL_UnlockTexture(t);
    if (!filled) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlGpuTexture>(t, width, height, _impl->alive, opaque, true);
}

namespace {

struct World {
    float x, y, z;
};

// Transforms a point of the z = 0 plane by a column-major matrix: a[12] to a[14] are the
// translation, and the third column drops out because z is zero. The fourth row is not applied, so
// there is no division by w.
World apply(const Mat4& m, float x, float y) {
    const float* a = m.m;
    return {a[0] * x + a[4] * y + a[12], a[1] * x + a[5] * y + a[13], a[2] * x + a[6] * y + a[14]};
}

// SDL truncates sizes: 31.999 would become 31 and send the copy through a scaling blit.
float nearWhole(float v) {
    const float r = std::round(v);
    return std::fabs(v - r) < 1e-3f ? r : v;
}

// True when the quad stays in the z = 0 plane, w stays 1 and the two axes remain at right angles,
// which is what a single SDL copy can express.
bool isFlatAffine(const Mat4& mat) {
    const float* a = mat.m;
    const float eps = 1e-4f;
    if (std::fabs(a[2]) > eps || std::fabs(a[6]) > eps || std::fabs(a[14]) > eps) return false;
    if (std::fabs(a[3]) > eps || std::fabs(a[7]) > eps || std::fabs(a[15] - 1) > eps) return false;
    // SDL copies rotate and scale per axis but cannot shear.
    float dot = a[0] * a[4] + a[1] * a[5];
    // The area of the transformed unit square makes the tolerance relative: at a scale of 2 it is
    // 4, so a dot product up to 0.004 still passes. The floor keeps the limit above zero for tiny
    // scales.
    float n = std::fabs(a[0] * a[5] - a[1] * a[4]);
    return std::fabs(dot) <= 1e-3f * std::max(n, 1e-6f);
}

// An upright, untinted copy pixel for pixel (SDL truncates the destination's size), big enough
// to be worth cutting, of a part inside the texture.
bool cuttable(const Prim& p, const SdlGpuTexture& gpu) {
    constexpr int kSmallest = 1024;  // pixels
    const SDL_Rect& s = p.src;
    // The bounds also serve piecesFor: they keep each coordinate within the 15 bits its key allows
    // and the locked area inside the texture.
    return (p.blend == BlendMode::Alpha || p.blend == BlendMode::Additive) && p.angle == 0 &&
           p.flip == SDL_FLIP_NONE && p.mod.r == 255 && p.mod.g == 255 && p.mod.b == 255 && p.mod.a == 255 &&
           int(p.dst.w) == s.w && int(p.dst.h) == s.h && s.w * s.h >= kSmallest && s.x >= 0 && s.y >= 0 &&
           s.x + s.w <= gpu.w && s.y + s.h <= gpu.h && gpu.w < 32768 && gpu.h < 32768;
}

}  // namespace

void SdlRenderer::drawQuad(const QuadDraw& q) {
    Impl& m = *_impl;
    // An empty quad or one without a transform draws nothing, and so does one whose texture yields
    // no GPU texture below.
    if (!q.transform || q.local.size.width <= 0 || q.local.size.height <= 0) return;
    SDL_Texture* tex = nullptr;
    SdlGpuTexture* gpu = nullptr;
    bool opaque = false;
    float texW = 1, texH = 1, kx = 1, ky = 1;
    if (q.texture) {
        gpu = static_cast<SdlGpuTexture*>(q.texture->gpuFor(*this));
        if (!gpu) return;
        tex = gpu->tex;
        opaque = gpu->opaque;
        texW = float(q.texture->getPixelsWide());
        texH = float(q.texture->getPixelsHigh());
        // Below 1 when a small placeholder stands in for the picture. A 16-pixel checker for a
        // 256-pixel texture gives 0.0625, so a source at x = 64 starts at 4, and one 8 wide comes
        // to 0.5 and is raised to 1.
        kx = float(gpu->w) / texW;
        ky = float(gpu->h) / texH;
    }
    const Mat4& mat = *q.transform;
    const float* a = mat.m;
    Prim p;
    p.tex = tex;
    p.blend = q.blend;
    p.mod = SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a};
    const float lx = q.local.origin.x, ly = q.local.origin.y, lw = q.local.size.width,
                lh = q.local.size.height;

    if (isFlatAffine(mat)) {
        float det = a[0] * a[5] - a[1] * a[4];
        // A zero determinant means the quad has collapsed to a line or point; a negative one means
        // it is mirrored and shows its back.
        if (det == 0 || (det < 0 && isBackFaceCulling())) return;
        float sx = std::sqrt(a[0] * a[0] + a[1] * a[1]);
        float sy = std::sqrt(a[4] * a[4] + a[5] * a[5]);
        // SDL turns a copy about the centre of its destination when given no pivot, so the
        // rectangle is placed around the transformed centre.
        World c = apply(mat, lx + lw / 2, ly + lh / 2);
        SDL_FPoint pc = m.toPixel(c.x, c.y);
        float w = nearWhole(lw * sx * m.scale), h = nearWhole(lh * sy * m.scale);
        p.dst = SDL_FRect{nearWhole(pc.x - w / 2), nearWhole(pc.y - h / 2), w, h};
        // Design y runs up and SDL's angles run clockwise, hence the minus: a quarter turn
        // counter-clockwise becomes -90.
        p.angle = -std::atan2(a[1], a[0]) * 180.0 / M_PI;
        // Rounding noise must not count as rotation, since the opaque, cutting and plain-copy
        // paths test for exactly zero.
        if (std::fabs(p.angle) < 1e-4) p.angle = 0;
        // An upright copy of an opaque picture at full opacity paints every pixel it covers.
        if (opaque && p.angle == 0 && q.color.a == 255 && q.blend == BlendMode::Alpha)
            p.blend = BlendMode::Opaque;
        int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
        // A mirrored transform is drawn as a rotation plus a vertical flip. Mirroring x alone
        // gives an angle of -180, and that half turn with the vertical flip equals a horizontal
        // one.
        if (det < 0) flip ^= SDL_FLIP_VERTICAL;
        p.flip = SDL_RendererFlip(flip);
        if (!tex && (p.angle != 0)) {
            // Rotated solid rectangles go through geometry below.
        } else {
            if (kx == 1 && ky == 1)
                p.src = SDL_Rect{int(nearWhole(q.source.origin.x)), int(nearWhole(q.source.origin.y)),
                                 int(nearWhole(q.source.size.width)), int(nearWhole(q.source.size.height))};
            else  // a stretched checker: the frame's share of it, at least a pixel
                p.src = SDL_Rect{int(q.source.origin.x * kx), int(q.source.origin.y * ky),
                                 std::max(1, int(std::ceil(q.source.size.width * kx))),
                                 std::max(1, int(std::ceil(q.source.size.height * ky)))};
            // Runs after the blend, angle, flip and source are settled, as cuttable looks at them
            // all. A copy already made Opaque above is not cut, for it needs no blending anyway.
            if (tex && gpu->lockable && cuttable(p, *gpu))
                p.pieces = gpu->piecesFor(p.src, p.blend == BlendMode::Additive);
            m.emit(std::move(p), *this);
            return;
        }
    }

    // Projected or sheared: two triangles.
    const float xs[4] = {lx, lx + lw, lx, lx + lw};
    const float ys[4] = {ly, ly, ly + lh, ly + lh};
    // Normalised by the texture's nominal size, not the GPU texture's, so a smaller placeholder
    // needs no further scaling here.
    float u0 = q.source.origin.x / texW, u1 = (q.source.origin.x + q.source.size.width) / texW;
    float v0 = q.source.origin.y / texH, v1 = (q.source.origin.y + q.source.size.height) / texH;
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(v0, v1);
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {v1, v1, v0, v0};  // local y up, texture rows down
    Vertex v[6];
    // Corners are bottom left, bottom right, top left, top right. Both triangles run
    // counter-clockwise with y up, so culling keeps or drops them together.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        int k = order[i];
        World w = apply(mat, xs[k], ys[k]);
        v[i] = Vertex{w.x, w.y, w.z, q.color, us[k], vs[k]};
    }
    drawTriangles(q.texture, v, 6, q.blend);
}

// Takes design-space vertices in threes and emits the surviving triangles as one geometry
// primitive. One or two vertices left over at the end are ignored, so 7 vertices make two
// triangles.
void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count, BlendMode blend) {
    Impl& m = *_impl;
    if (count < 3) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        auto* gpu = static_cast<SdlGpuTexture*>(texture->gpuFor(*this));
        if (!gpu) return;
        tex = gpu->tex;
    }
    const float eye = getEyeDistance();
    const float cx = m.designW / 2, cy = m.designH / 2;
    Prim p;
    p.geometry = true;
    p.tex = tex;
    p.blend = blend;
    p.verts.reserve(size_t(count));
    for (int i = 0; i + 2 < count; i += 3) {
        SDL_Vertex tri[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            const Vertex& s = vertices[i + k];
            float x = s.x, y = s.y;
            if (s.z != 0 && eye > 0) {
                // Perspective about the design centre: with the eye at 520, a vertex at z = 260 is
                // magnified 520 / 260 = 2 times, so a point 100 from the centre lands at 200.
                float d = eye - s.z;
                if (d <= 1e-3f) behind = true;
                // The lower bound keeps the division finite for a vertex at or behind the eye; its
                // whole triangle is then dropped rather than clipped.
                float f = eye / std::max(d, 1e-3f);
                x = cx + (x - cx) * f;
                y = cy + (y - cy) * f;
            }
            tri[k].position = m.toPixel(x, y);
            tri[k].color = SDL_Color{s.color.r, s.color.g, s.color.b, s.color.a};
            tri[k].tex_coord = SDL_FPoint{s.u, s.v};
        }
        if (behind) continue;
        // Pixel y runs down, so a front face (counter-clockwise in design space) turns clockwise here.
        if (isBackFaceCulling() && cross(tri[0].position, tri[1].position, tri[2].position) > 0) continue;
        p.verts.insert(p.verts.end(), tri, tri + 3);
    }
    if (!p.verts.empty()) m.emit(std::move(p), *this);
}

// Opens a clip in its stencil phase. Nothing drawn from here on reaches SDL until the matching
// endClip, and the threshold is kept between 0 and 1.
void SdlRenderer::beginClip(bool inverted, float alphaThreshold) {
    ClipFrame f;
    f.inverted = inverted;
    f.threshold = std::clamp(alphaThreshold, 0.0f, 1.0f);
    _impl->clips.push_back(std::move(f));
}

void SdlRenderer::beginClipContent() {
    if (!_impl->clips.empty()) _impl->clips.back().content = true;
}

void SdlRenderer::endClip() {
    Impl& m = *_impl;
    if (m.clips.empty()) return;
    ClipFrame f = std::move(m.clips.back());
    // Popped before it is resolved, so that primitives passed to emit meanwhile go to the
    // enclosing clip rather than back into this one.
    m.clips.pop_back();
    m.resolve(f, *this);
}

bool SdlRenderer::readPixels(Image& out) {
    Impl& m = *_impl;
    // Settles the clear and sends the batch so the pixels include them; draws still collected by
    // an open clip are not among them.
    m.flush(*this);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m.r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Image img(w, h);
    SDL_RenderSetClipRect(m.r, nullptr);
    m.clipKnown = false;
    if (SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4) != 0) {
        log(LogPriority::Error, "skyrend", "cannot read the frame's pixels: %s", SDL_GetError());
        return false;
    }
    // Assigned at the very end, so the caller's image is untouched when reading fails.
    out = std::move(img);
    return true;
}

}  // namespace sky

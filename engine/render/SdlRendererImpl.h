#pragma once
// Internals of SdlRenderer shared by its source files: draws become pixel-space primitives that are
// sent to SDL at once or held while a clip collects its stencil and content.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"

namespace sky {

namespace sdl {

// Part of an upright, unscaled copy, within its source rectangle. The software blender costs
// about as much per pixel whatever the alpha, so a copy is cut where its pixels allow: clear
// areas are left out, opaque ones copied without blending (both give the blend's very bytes),
// the rest blended.
struct Piece {
    SDL_Rect area;
    bool blend;
};
using Pieces = std::vector<Piece>;

// How a copy of `w` x `h` pixels (ARGB8888 rows, `pitch` bytes apart) is best cut; additive
// copies only leave out clear areas. Nothing when the copy is best sent whole.
std::optional<Pieces> cutCopy(const uint8_t* pixels, int pitch, int w, int h, bool additive);

class SdlGpuTexture : public GpuTexture {
public:
    SdlGpuTexture(SDL_Texture* t, int width, int height, std::weak_ptr<int> alive, bool opaque,
                  bool lockable = false)
        : tex(t), w(width), h(height), opaque(opaque), lockable(lockable), _alive(std::move(alive)) {}
    // The renderer frees its textures when it goes; destroying one twice would be a use after free.
    ~SdlGpuTexture() override {
        if (!_alive.expired()) SDL_DestroyTexture(tex);
    }
    SDL_Texture* tex;
    int w, h;       // a placeholder's checker is smaller than the texture it stands for
    bool opaque;    // every pixel's alpha is 255: an upright, untinted copy needs no blending
    bool lockable;  // a streaming texture of the software renderer: its pixels can be read

    // The cut of a copy of `src` (null when it goes whole), worked out on its first use.
    const Pieces* piecesFor(const SDL_Rect& src, bool additive);

private:
    std::unordered_map<uint64_t, std::optional<Pieces>> _pieces;
    std::weak_ptr<int> _alive;
};

inline SDL_BlendMode toSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// One primitive in output pixels, ready to send, or to hold while a clip collects its content.
struct Prim {
    SDL_Texture* tex = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool geometry = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color mod{255, 255, 255, 255};
    const Pieces* pieces = nullptr;  // a cut copy (owned by its texture)
    std::vector<SDL_Vertex> verts;
    std::optional<SDL_Rect> clip;
};

struct ClipFrame {
    bool inverted = false;
    float threshold = 0;
    bool content = false;
    std::vector<Prim> stencil;
    std::vector<Prim> body;
};

inline bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

inline float cross(const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace sdl

struct SdlRenderer::Impl {
    using Prim = sdl::Prim;
    using ClipFrame = sdl::ClipFrame;

    SDL_Renderer* r = nullptr;
    SDL_Surface* surface = nullptr;  // owned when offscreen
    bool ownsRenderer = false;
    bool software = false;  // textures are surfaces in this process: pictures decode into them
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    float vx = 0, vy = 0, vw = 0, vh = 0, scale = 1;
    float designW = 0, designH = 0;
    SDL_Rect viewportClip{};

    std::vector<SDL_Vertex> batch;
    SDL_Texture* batchTex = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    std::optional<SDL_Rect> batchClip;
    std::optional<SDL_Rect> currentClip;  // what SDL has now
    bool clipKnown = false;

    std::vector<ClipFrame> clips;
    bool warnedNestedMask = false;

    // The blend and modulation last given to `stateTex`, so runs of copies of one picture set
    // them once. Forgotten when a frame starts, a batch sets them, or a texture is made.
    SDL_Texture* stateTex = nullptr;
    BlendMode stateBlend = BlendMode::Alpha;
    SDL_Color stateMod{255, 255, 255, 255};

    // The design area is cleared lazily: a frame's draws are held, and when opaque copies among
    // them cover the whole area the clear is skipped (SdlDrawQueue.cpp).
    bool clearPending = false;
    Color4B clearColor{0, 0, 0, 255};
    std::vector<Prim> leading;
    static bool coversWidth(const Prim& p, float x0, float x1);
    bool isOpaqueCopy(const Prim& p) const;
    void settleClear(SdlRenderer& self);

    SDL_FPoint toPixel(float x, float y) const { return {vx + x * scale, vy + vh - y * scale}; }

    // Sending to SDL (SdlDrawQueue.cpp): geometry of one texture, blend and clip goes out as one batch.
    void setClip(const std::optional<SDL_Rect>& c, SdlRenderer& self);
    void flush(SdlRenderer& self);
    static bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b);
    void exec(const Prim& p, SdlRenderer& self);
    void execPieces(const Prim& p, SdlRenderer& self);
    void emit(Prim&& p, SdlRenderer& self);

    // Clipping (SdlClipping.cpp): rectangular stencils become clip rectangles, others a mask.
    std::optional<SDL_FRect> stencilRect(const std::vector<Prim>& stencil, float threshold) const;
    void emitClipped(std::vector<Prim>& body, const SDL_Rect& region, SdlRenderer& self);
    void resolve(ClipFrame& f, SdlRenderer& self);
    void emitOutside(std::vector<Prim>& body, const SDL_Rect& hole, SdlRenderer& self);
    SDL_Rect stencilBounds(const std::vector<Prim>& stencil) const;
    bool ensureMaskTargets(int w, int h, const SDL_Rect& box);
    void releaseMaskTargets();
    void drawIntoTarget(SDL_Texture* target, const std::vector<Prim>& prims, const SDL_Rect& box, Image& out,
                        SdlRenderer& self);
    void resolveWithMask(ClipFrame& f, SdlRenderer& self);

    struct MaskTargets {
        SDL_Texture* target = nullptr;  // output-sized: content, then stencil
        SDL_Texture* result = nullptr;  // at least the box
        int w = 0, h = 0;
        int resultW = 0, resultH = 0;
    } mask;
    bool maskUsed = false;  // this frame drew a mask
    bool warnedNoTargets = false;
};

}  // namespace sky

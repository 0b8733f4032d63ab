// A typical battle frame (seed 3, 50 s into a bot-played battle) drawn by our software renderer
// at 640 x 960, beside the floor: the same frame's visible pictures sent straight to SDL (the
// ground tiles as opaque copies, every other picture as one SDL_RenderCopyExF), in the same run.
// Target: ours <= 1.25 x floor, and well inside the 16.7 ms frame budget.

#include <SDL.h>

#include <cmath>
#include <memory>
#include <unordered_map>

#include "bench_battle_setup.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kWarmFrames = 3000;

// One picture of the frame in screen pixels (y down), as the floor draws it.
struct Picture {
    sky::Texture2D* texture = nullptr;
    SDL_Rect source{};
    SDL_FRect dest{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    sky::Color4B color{255, 255, 255, 255};
    bool opaque = false;
};

// Writes down what a visit draws instead of drawing it.
class CaptureRenderer : public sky::Renderer {
public:
    std::vector<Picture> pictures;

    void beginFrame(const sky::Rect&, float, const sky::Size&, sky::Color4B) override { pictures.clear(); }
    void endFrame() override {}
    std::unique_ptr<sky::GpuTexture> createTexture(const sky::Image&) override { return nullptr; }
    void beginClip(bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}

    void drawQuad(const sky::QuadDraw& quad) override {
        if (!quad.texture || !quad.transform) return;
        const sky::Mat4& m = *quad.transform;
        const sky::Rect& r = quad.local;
        const sky::Vec2 o = m.transformPoint(sky::Vec2{r.getMinX(), r.getMinY()});
        const sky::Vec2 ex = m.transformPoint(sky::Vec2{r.getMaxX(), r.getMinY()}) - o;
        const sky::Vec2 ey = m.transformPoint(sky::Vec2{r.getMinX(), r.getMaxY()}) - o;
        const sky::Vec2 c = m.transformPoint(sky::Vec2{r.getMidX(), r.getMidY()});
        Picture p;
        p.texture = quad.texture;
        p.source = {static_cast<int>(quad.source.origin.x), static_cast<int>(quad.source.origin.y),
                    static_cast<int>(quad.source.size.width), static_cast<int>(quad.source.size.height)};
        const float w = ex.length();
        const float h = ey.length();
        p.dest = {c.x - w / 2, kHeight - c.y - h / 2, w, h};
        p.angle = std::atan2(-ex.y, ex.x) * 57.29578;
        const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
        p.flip = static_cast<SDL_RendererFlip>((quad.flipX != mirrored ? SDL_FLIP_HORIZONTAL : 0) |
                                               (quad.flipY ? SDL_FLIP_VERTICAL : 0));
        p.color = quad.color;
        p.opaque = quad.texture->getPath().find("CJ_di") != std::string::npos;
        pictures.push_back(p);
    }

    // Projected pictures (tilted craft) come as two triangles: one copy of their bounds.
    void drawTriangles(sky::Texture2D* texture, const sky::Vertex* v, int count, sky::BlendMode) override {
        if (!texture) return;
        for (int i = 0; i + 6 <= count; i += 6) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int k = 0; k < 6; ++k) {
                x0 = std::min(x0, v[i + k].x), x1 = std::max(x1, v[i + k].x);
                y0 = std::min(y0, v[i + k].y), y1 = std::max(y1, v[i + k].y);
            }
            Picture p;
            p.texture = texture;
            p.source = {0, 0, texture->getPixelsWide(), texture->getPixelsHigh()};
            p.dest = {x0, kHeight - y1, x1 - x0, y1 - y0};
            p.color = v[i].color;
            pictures.push_back(p);
        }
    }
};

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void sync() {
        SDL_RenderFlush(renderer);
        uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }
};

std::vector<Picture> g_pictures;
std::unique_ptr<Target> g_target;

void prepareFrame() {
    if (g_target) return;
    battlebench::bootEngine();
    SeedRandom(3);
    battlebench::startBattle();
    for (int i = 0; i < kWarmFrames; ++i) battlebench::playFrame();
    CaptureRenderer capture;
    capture.beginFrame(sky::Rect(0, 0, kWidth, kHeight), 1.0f, sky::Size(kWidth, kHeight), {0, 0, 0, 255});
    sky::Director::getInstance()->getRunningScene()->visit(capture, sky::Mat4(), 0);
    g_pictures = capture.pictures;
    g_target = std::make_unique<Target>();
}

void BM_Floor(benchmark::State& state) {
    prepareFrame();
    if (!g_target->renderer) return state.SkipWithError("no software renderer");
    std::unordered_map<sky::Texture2D*, SDL_Texture*> textures;
    for (const Picture& p : g_pictures) {
        if (textures.count(p.texture)) continue;
        const sky::Image& img = p.texture->image();
        SDL_Texture* t = SDL_CreateTexture(g_target->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           img.width(), img.height());
        if (t && img.hasPixels()) SDL_UpdateTexture(t, nullptr, img.data(), img.width() * 4);
        textures[p.texture] = t;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(g_target->renderer, 0, 0, 0, 255);
        SDL_RenderClear(g_target->renderer);
        for (const Picture& p : g_pictures) {
            SDL_Texture* t = textures[p.texture];
            if (!t) continue;
            SDL_SetTextureBlendMode(t, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(t, p.color.a);
            if (p.opaque) {
                SDL_RenderCopyF(g_target->renderer, t, &p.source, &p.dest);
            } else {
                SDL_RenderCopyExF(g_target->renderer, t, &p.source, &p.dest, p.angle, nullptr, p.flip);
            }
        }
        g_target->sync();
    }
    for (auto& [texture, t] : textures)
        if (t) SDL_DestroyTexture(t);
    state.counters["pictures"] = static_cast<double>(g_pictures.size());
}

void BM_Ours(benchmark::State& state) {
    prepareFrame();
    if (!g_target->renderer) return state.SkipWithError("no software renderer");
    sky::SdlRenderer renderer(g_target->renderer);
    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    for (auto _ : state) {
        renderer.beginFrame(sky::Rect(0, 0, kWidth, kHeight), 1.0f, sky::Size(kWidth, kHeight), {0, 0, 0, 255});
        scene->visit(renderer, sky::Mat4(), 0);
        renderer.endFrame();
        g_target->sync();
    }
    state.counters["draw_calls"] = renderer.drawCallCount();
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    benchmark::RegisterBenchmark("frame/floor", BM_Floor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/ours", BM_Ours)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    battlebench::RatioReporter reporter("software-drawn battle frame at 640 x 960,", 1.25);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

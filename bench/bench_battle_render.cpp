// Battle frames drawn by our software renderer at 640 x 960, beside the floor: the same frame's
// visible pictures sent straight to SDL (one SDL_RenderCopyExF each, the projected craft as the
// same triangles through SDL_RenderGeometry, colour fills as SDL_RenderFillRectF, pictures whose
// pixels are all opaque copied without blending when upright and untinted, and no clear when
// such copies cover the frame), in the same run. Several frames of a bot-played battle (seed 3): early, a
// meteorite shower, the boss fight, and the settlement with the first-time guide over it. Target: ours <= 1.1
// x floor on every frame. Both are timed with their pictures already uploaded.

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include "BaseDef.h"
#include "GameControllers.h"
#include "bench_battle_setup.h"
#include "bench_ratio.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// One picture of the frame in screen pixels (y down), as the floor draws it.
struct Picture {
    // Not owned, and null for a colour fill. It serves as the key into g_floorTextures.
    sky::Texture2D* texture = nullptr;
    SDL_Rect source{};
    // The upright box before rotation. The angle, in degrees clockwise as SDL counts them, turns
    // it about its own centre.
    SDL_FRect dest{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    sky::Color4B color{255, 255, 255, 255};
    // When this is not empty, the picture is drawn from these vertices alone, and source, dest,
    // angle and flip stay unused.
    std::vector<SDL_Vertex> triangles;  // projected pictures
    bool solid = false;                 // a colour fill (veils, panels)
};

// Writes down what a visit draws instead of drawing it.
class CaptureRenderer : public sky::Renderer {
public:
    std::vector<Picture> pictures;

    void beginFrame(const sky::Rect&, float, const sky::Size&, sky::Color4B) override {
        pictures.clear();
        // The distance at which a 60 degree vertical view spans exactly 960 units at z = 0: 480 /
        // tan(30°) is about 831.4. drawTriangles reads it back for its perspective.
        setEyeDistance(kHeight / 2 / std::tan(30.0f * float(M_PI) / 180));
    }
    void endFrame() override {}
    std::unique_ptr<sky::GpuTexture> createTexture(const sky::Image&) override { return nullptr; }
    void beginClip(bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}

    void drawQuad(const sky::QuadDraw& quad) override {
        if (!quad.transform) return;
        const sky::Mat4& m = *quad.transform;
        const sky::Rect& r = quad.local;
        // A rotated box cannot show perspective, so a textured quad tilted out of the plane
        // becomes triangles. Colour fills carry on below whatever their transform.
        if (quad.texture && !m.isPlanar()) return projected(quad);
        // The transformed corner and the two edges leaving it hold all that is needed: the edge
        // lengths give the size with its scale, and the direction of ex gives the rotation.
        const sky::Vec2 o = m.transformPoint(sky::Vec2{r.getMinX(), r.getMinY()});
        const sky::Vec2 ex = m.transformPoint(sky::Vec2{r.getMaxX(), r.getMinY()}) - o;
        const sky::Vec2 ey = m.transformPoint(sky::Vec2{r.getMinX(), r.getMaxY()}) - o;
        const sky::Vec2 c = m.transformPoint(sky::Vec2{r.getMidX(), r.getMidY()});
        Picture p;
        p.texture = quad.texture;
        p.solid = !quad.texture;
        p.source = {static_cast<int>(quad.source.origin.x), static_cast<int>(quad.source.origin.y),
                    static_cast<int>(quad.source.size.width), static_cast<int>(quad.source.size.height)};
        const float w = ex.length();
        const float h = ey.length();
        // World y grows upwards and SDL's downwards, so the top edge is measured from the frame's
        // height. A centre at y = 700 with a height of 100 gives 960 - 700 - 50 = 210.
        p.dest = {c.x - w / 2, kHeight - c.y - h / 2, w, h};
        // The minus sign follows the y flip: an edge pointing straight up, ex = (0, 10), gives
        // -90, a quarter turn anticlockwise in SDL. The factor turns radians into degrees.
        p.angle = std::atan2(-ex.y, ex.x) * 57.29578;
        // Rounding noise is cut to an exact zero because copiedOpaque compares the angle with 0.
        // Otherwise an upright background could lose its unblended copy.
        if (std::fabs(p.angle) < 1e-4) p.angle = 0;
        const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
        p.flip = static_cast<SDL_RendererFlip>((quad.flipX != mirrored ? SDL_FLIP_HORIZONTAL : 0) |
                                               (quad.flipY ? SDL_FLIP_VERTICAL : 0));
        p.color = quad.color;
        pictures.push_back(p);
    }

    void drawTriangles(sky::Texture2D* texture, const sky::Vertex* v, int count, sky::BlendMode) override {
        if (!texture) return;
        Picture p;
        p.texture = texture;
        // The first vertex is read before the loop, so a textured call must bring at least one.
        p.color = v[0].color;
        const float eye = getEyeDistance(), cx = kWidth / 2.0f, cy = kHeight / 2.0f;
        for (int i = 0; i < count; ++i) {
            float x = v[i].x, y = v[i].y;
            if (v[i].z != 0) {
                // Perspective about the middle of the frame. With the eye at 831.4, a vertex at z
                // = 100 is scaled by 831.4 / 731.4 = 1.137, so x = 420 lands at about 433.7. The
                // lower bound keeps the divisor positive for a vertex at or behind the eye.
                const float f = eye / std::max(eye - v[i].z, 1e-3f);
                x = cx + (x - cx) * f;
                y = cy + (y - cy) * f;
            }
            p.triangles.push_back(SDL_Vertex{{x, kHeight - y},
                                             {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                             {v[i].u, v[i].v}});
        }
        pictures.push_back(std::move(p));
    }

private:
    // A tilted picture: its quad as two triangles, in world space.
    void projected(const sky::QuadDraw& q) {
        const sky::Rect& r = q.local;
        const float tw = static_cast<float>(q.texture->getPixelsWide()),
                    th = static_cast<float>(q.texture->getPixelsHigh());
        // SDL_RenderGeometry takes texture coordinates as fractions of the texture, so the source
        // rectangle in pixels is divided by the texture's size. Swapping the ends below is what
        // flips the picture.
        float u0 = q.source.origin.x / tw, u1 = (q.source.origin.x + q.source.size.width) / tw;
        float v0 = q.source.origin.y / th, v1 = (q.source.origin.y + q.source.size.height) / th;
        if (q.flipX) std::swap(u0, u1);
        if (q.flipY) std::swap(v0, v1);
        const float xs[4] = {r.getMinX(), r.getMaxX(), r.getMinX(), r.getMaxX()};
        const float ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
        const float us[4] = {u0, u1, u0, u1};
        // Texture rows run downwards while local y runs upwards, so the two lower corners take v1,
        // the bottom of the source.
        const float vs[4] = {v1, v1, v0, v0};
        sky::Vertex v[6];
        // Corners are numbered bottom left, bottom right, top left, top right. The triangles 0-1-2
        // and 2-1-3 share the diagonal from 1 to 2 and together fill the quad.
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i) {
            const int k = order[i];
            // The Vec3 form keeps the depth, which drawTriangles needs for its perspective step.
            const sky::Vec3 w = q.transform->transformPoint(sky::Vec3(xs[k], ys[k], 0.0f));
            v[i] = sky::Vertex{w.x, w.y, w.z, q.color, us[k], vs[k]};
        }
        drawTriangles(q.texture, v, 6, q.blend);
    }
};

// Owns the surface and the software renderer drawing into it, so the renderer is destroyed first.
// Either may be null after a failed creation, which both benchmarks check before drawing.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void sync() {
        // SDL may only queue draw calls. Flushing and reading back one pixel makes the pending
        // work happen now, so its cost falls inside the frame being timed.
        SDL_RenderFlush(renderer);
        uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
};

struct FloorTexture {
    // Stays null for a picture without pixels, which BM_Floor then passes over.
    SDL_Texture* texture = nullptr;
    bool opaque = false;
};

std::unique_ptr<Target> g_target;
std::vector<Picture> g_pictures;
std::unordered_map<sky::Texture2D*, FloorTexture> g_floorTextures;
bool g_floorClears = true;

// The floor's copy of a picture, made when a frame is captured (before ours draws it).
void addFloorTexture(sky::Texture2D* texture) {
    if (g_floorTextures.count(texture)) return;
    const sky::Image& img = texture->image();
    // The entry is made before the pixel check, so a texture without pixels is remembered as empty
    // and not tried again at the next moment.
    FloorTexture& out = g_floorTextures[texture];
    if (!img.hasPixels()) return;
    std::vector<uint32_t> argb(static_cast<size_t>(img.width()) * img.height());
    SDL_ConvertPixels(img.width(), img.height(), SDL_PIXELFORMAT_RGBA32, img.data(), img.width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width() * 4);
    out.opaque = true;
    // In ARGB8888 the alpha is the top byte. A single pixel below 255 makes the whole picture need
    // blending.
    for (uint32_t px : argb) out.opaque = out.opaque && (px >> 24) == 255;
    out.texture = SDL_CreateTexture(g_target->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    img.width(), img.height());
    if (out.texture) SDL_UpdateTexture(out.texture, nullptr, argb.data(), img.width() * 4);
}

bool copiedOpaque(const Picture& p) {
    // Only the alpha of the tint counts, since changing the colour leaves opaque pixels opaque.
    // Testing solid first keeps the null texture of a fill out of the map lookup.
    return !p.solid && p.triangles.empty() && p.angle == 0 && p.color.a == 255 &&
           g_floorTextures[p.texture].opaque;
}

// True when opaque upright copies span the whole width over the whole height.
bool coveredByOpaque(const std::vector<Picture>& pictures) {
    // Each band is the top and bottom of one picture that spans the full width by itself; two
    // halves side by side do not count. Missing such a case merely costs the floor a clear.
    std::vector<std::pair<float, float>> bands;
    for (const Picture& p : pictures)
        if (copiedOpaque(p) && p.dest.x <= 0 && p.dest.x + p.dest.w >= kWidth)
            bands.emplace_back(p.dest.y, p.dest.y + p.dest.h);
    std::sort(bands.begin(), bands.end());
    float reached = 0;
    // Sorted by top edge, the bands must join without a gap. Bands 0-500 and 480-960 reach 960 and
    // cover the frame; with 0-400 and 500-960 the walk stops at 400.
    for (const auto& [top, bottom] : bands) {
        if (top > reached) break;
        reached = std::max(reached, bottom);
    }
    return reached >= kHeight;
}

void capture() {
    // Made once and kept for the whole run, because the floor's textures and the static renderer
    // in BM_Ours are tied to this SDL renderer.
    if (!g_target) g_target = std::make_unique<Target>();
    CaptureRenderer capture;
    capture.beginFrame(sky::Rect(0, 0, kWidth, kHeight), 1.0f, sky::Size(kWidth, kHeight), {0, 0, 0, 255});
    // Visiting the scene only records it and does not advance the game, so the list describes the
    // same frozen frame that BM_Ours draws afterwards.
    sky::Director::getInstance()->getRunningScene()->visit(capture, sky::Mat4(), 0);
    g_pictures = capture.pictures;
    for (const Picture& p : g_pictures)
        if (p.texture) addFloorTexture(p.texture);
    g_floorClears = !coveredByOpaque(g_pictures);
}

void BM_Floor(benchmark::State& state) {
    if (!g_target || !g_target->renderer) return state.SkipWithError("no software renderer");
    SDL_Renderer* r = g_target->renderer;
    for (auto _ : state) {
        if (g_floorClears) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        // The pictures are replayed in the order they were visited, since later ones cover earlier
        // ones.
        for (const Picture& p : g_pictures) {
            if (p.solid) {
                SDL_SetRenderDrawBlendMode(r, p.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, p.color.r, p.color.g, p.color.b, p.color.a);
                SDL_RenderFillRectF(r, &p.dest);
                continue;
            }
            SDL_Texture* t = g_floorTextures[p.texture].texture;
            if (!t) continue;
            // Set for each picture, not once per texture: the same texture may be copied opaque in
            // one place and faded or rotated in another.
            SDL_SetTextureBlendMode(t, copiedOpaque(p) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (!p.triangles.empty()) {
                // Alpha and colour mods stick to a texture from its last copy. They are reset here
                // because the vertices already carry the tint.
                SDL_SetTextureAlphaMod(t, 255);
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_RenderGeometry(r, t, p.triangles.data(), static_cast<int>(p.triangles.size()), nullptr,
                                   0);
                continue;
            }
            SDL_SetTextureAlphaMod(t, p.color.a);
            SDL_SetTextureColorMod(t, p.color.r, p.color.g, p.color.b);
            // The null centre makes SDL rotate about the middle of dest, which is how drawQuad
            // placed the box.
            SDL_RenderCopyExF(r, t, &p.source, &p.dest, p.angle, nullptr, p.flip);
        }
        g_target->sync();
    }
    state.counters["pictures"] = static_cast<double>(g_pictures.size());
}

void BM_Ours(benchmark::State& state) {
    if (!g_target || !g_target->renderer) return state.SkipWithError("no software renderer");
    // One renderer for every run, as the game keeps one; a frame drawn before timing uploads the
    // frame's pictures, as the floor makes its textures outside its timing.
    static sky::SdlRenderer renderer(g_target->renderer);
    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    auto draw = [&] {
        renderer.beginFrame(sky::Rect(0, 0, kWidth, kHeight), 1.0f, sky::Size(kWidth, kHeight),
                            {0, 0, 0, 255});
        scene->visit(renderer, sky::Mat4(), 0);
        renderer.endFrame();
        g_target->sync();
    };
    draw();
    for (auto _ : state) draw();
    state.counters["draw_calls"] = renderer.drawCallCount();
}

// A moment of the battle worth a frame: reached by playing until `reached` holds, then `extra`
// frames more (with the bot still playing unless `botStops`).
struct Moment {
    // Also part of the benchmark names and of the filter that picks them, so it must be unique
    // among the moments.
    const char* name;
    std::function<bool()> reached;
    int extra;
    bool botStops;
};

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // All moments are looked for in one continuing battle, so they are listed in the order they
    // are expected to come up.
    const Moment moments[] = {
        {"early", [] { return sky::Director::getInstance()->getTotalFrames() >= 600; }, 0, false},
        {"meteorites", [] { return !ControllerManager::getInstance()->m_pYunShiController->m_Items.empty(); },
         20, false},
        {"boss", [] { return VexData::GetInstance()->m_Boss != nullptr; }, 240, false},
        {"settlement", [] { return VexData::GetInstance()->m_GameState == GameState_Over; }, 120, true},
    };
    // Registered once up front, but the functions read the globals only when they run, so each
    // pair measures whichever frame was captured last.
    for (const Moment& m : moments) {
        benchmark::RegisterBenchmark((std::string("frame/") + m.name + "/floor").c_str(), BM_Floor)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("frame/") + m.name + "/ours").c_str(), BM_Ours)
            ->Unit(benchmark::kMillisecond);
    }
    benchratio::initialize(argc, argv, 9);
    battlebench::bootEngine();
    SeedRandom(3);
    battlebench::startBattle();
    benchratio::Reporter reporter;
    std::vector<benchratio::Pair> pairs;
    constexpr int kLongest = 10 * 60 * 60;
    int frame = 0;
    for (const Moment& m : moments) {
        // The allowance of 36,000 frames, ten minutes at 60 a second, starts anew for each moment:
        // if the previous one ended at frame 600, this one may search up to 36,600.
        const int limit = frame + kLongest;
        while (frame < limit && !m.reached()) battlebench::playFrame(), ++frame;
        // A moment that was not reached adds no pair, so the summary at the end does not ask for
        // times that were never taken.
        if (frame >= limit) {
            std::printf("%s: not reached within 10 minutes of play\n", m.name);
            continue;
        }
        for (int i = 0; i < m.extra; ++i, ++frame) {
            if (m.botStops) {
                sky::Director::getInstance()->mainLoop(battlebench::kFrame);
            } else {
                battlebench::playFrame();
            }
        }
        // Has to come after the extra frames and before the benchmarks: it fills the picture list,
        // the floor's textures and the clear flag for exactly this frame.
        capture();
        std::printf("== %s, frame %d, %zu pictures\n", m.name, frame, g_pictures.size());
        // The anchor and the closing slash limit the run to this moment's two benchmarks:
        // "^frame/boss/" matches frame/boss/floor and frame/boss/ours.
        benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^frame/") + m.name + "/");
        const std::string base = std::string("frame/") + m.name;
        // The names must match the registered ones for their times to be found. With the limit of
        // 1.1, a floor of 10 ms allows ours 11 ms.
        pairs.push_back({std::string(m.name) + " frame", base + "/ours", base + "/floor", 1.1});
    }
    benchmark::Shutdown();
    benchratio::printPairs(reporter, pairs, "ms");
    // Done while g_target still holds the renderer, because SDL frees a renderer's textures along
    // with it and these pointers would then dangle.
    for (auto& [texture, floor] : g_floorTextures)
        if (floor.texture) SDL_DestroyTexture(floor.texture);
    return 0;
}

// Sprite throughput: N rotating, alpha-blended 32 x 32 sprites through the node tree and our
// renderer, beside the same sprites sent straight to SDL_RenderCopyEx (the floor), at 640 x 960.
// Software renderer always; the OpenGL renderer too when a display is there (run under xvfb-run).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "engine/Sky.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// A soft-edged disc, so alpha blending does real work.
sky::Image spriteImage() {
    // Both colour ramps stay within a byte, ending at 252 and 250. Alpha is full up to 12 pixels
    // from the centre and reaches zero at 16; at 14 it is 127. The clamp comes before the cast
    // because the corners lie beyond 16 and would give negative values.
    sky::Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = img.pixel(x, y);
            float d = std::hypot(x - 15.5f, y - 15.5f);
            p[0] = uint8_t(128 + 4 * x), p[1] = uint8_t(64 + 6 * y), p[2] = 200;
            p[3] = uint8_t(std::clamp(255.f * (16.f - d) / 4.f, 0.f, 255.f));
        }
    return img;
}

struct Placement {
    float x, y, angle, spin;
};

// The fixed seed gives every call the same list, so the floor and the node tree draw the same
// sprites. Spin is in degrees per second, from 30 up to 120.
std::vector<Placement> placements(int n) {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    // The seed wraps modulo 2^32 by unsigned arithmetic. Its upper 24 bits fit a float exactly,
    // which keeps the result at or above 0 and below 1.
    auto rnd = [&seed] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
    for (int i = 0; i < n; ++i)
        out.push_back({rnd() * kWidth, rnd() * kHeight, rnd() * 360, 30 + rnd() * 90});
    return out;
}

// Where a backend draws: an offscreen surface (software) or a hidden window (OpenGL).
struct Target {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;

    // Null when any step fails; the destructor then frees whatever had been created.
    static std::unique_ptr<Target> make(bool gl) {
        auto t = std::make_unique<Target>();
        if (gl) {
            t->window =
                SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (t->window) t->renderer = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED);
        } else {
            t->surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            if (t->surface) t->renderer = SDL_CreateSoftwareRenderer(t->surface);
        }
        return t->renderer ? std::move(t) : nullptr;
    }
    // Waits for the GPU so a frame's time is its real cost.
    void sync() {
        // Sends the batched commands on, then reads back one pixel, which cannot be delivered
        // until the drawing before it is done. The pixel itself is not used.
        SDL_RenderFlush(renderer);
        uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }
    // The renderer goes first because it draws into the surface or window.
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
};

void floorDirect(benchmark::State& state, bool gl) {
    auto target = Target::make(gl);
    if (!target) return state.SkipWithError("no renderer");
    sky::Image img = spriteImage();
    // ARGB8888 on both sides: the format SDL's software blitters are fastest with.
    std::vector<uint32_t> argb(32 * 32);
    // Converted once, ahead of the timed loop, so only drawing is measured.
    SDL_ConvertPixels(32, 32, SDL_PIXELFORMAT_RGBA32, img.data(), 32 * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), 32 * 4);
    SDL_Texture* tex =
        SDL_CreateTexture(target->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(tex, nullptr, argb.data(), 32 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto sprites = placements(int(state.range(0)));
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target->renderer, 0, 0, 0, 255);
        SDL_RenderClear(target->renderer);
        for (auto& s : sprites) {
            s.angle += s.spin / 60;
            // Placements name the centre, SDL wants the top left corner: a sprite at (100, 200)
            // gets a rectangle at (84, 184). The null centre in the call below turns it about its
            // middle.
            SDL_FRect dst{s.x - 16, s.y - 16, 32, 32};
            SDL_RenderCopyExF(target->renderer, tex, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        target->sync();
    }
    // Must come before target leaves scope and destroys the renderer that made the texture.
    SDL_DestroyTexture(tex);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void nodeTree(benchmark::State& state, bool gl) {
    auto target = Target::make(gl);
    if (!target) return state.SkipWithError("no renderer");
    // Borrows the target's SDL renderer; being declared later, it is also destroyed earlier.
    sky::SdlRenderer renderer(target->renderer);
    sky::Texture2D* texture = sky::Texture2D::createWithImage(spriteImage(), "bench");
    // This hold and the one on root last through the timed loop and are given back after it.
    texture->retain();
    sky::Node* root = sky::Node::create();
    root->retain();
    auto sprites = placements(int(state.range(0)));
    std::vector<sky::Sprite*> nodes;
    for (const auto& s : sprites) {
        sky::Sprite* node = sky::Sprite::createWithTexture(texture);
        // SDL measures y down from the top and the node tree up from the bottom, so 200 becomes
        // 760.
        node->setPosition(s.x, kHeight - s.y);
        node->setRotation(s.angle);
        root->addChild(node);
        nodes.push_back(node);
    }
    const sky::Mat4 identity;
    for (auto _ : state) {
        // nodes and sprites share indices. The angle advances in the placement, as in the floor,
        // and setting it on the node is part of the measured cost.
        for (size_t i = 0; i < nodes.size(); ++i) {
            sprites[i].angle += sprites[i].spin / 60;
            nodes[i]->setRotation(sprites[i].angle);
        }
        renderer.beginFrame(sky::Rect(0, 0, kWidth, kHeight), 1.f, sky::Size(kWidth, kHeight),
                            sky::Color4B(0, 0, 0, 255));
        root->visit(renderer, identity, 0);
        renderer.endFrame();
        // The same wait as in the floor, so both times include finishing the frame.
        target->sync();
    }
    // Pointers in nodes must not be used from here on. Both releases happen while the renderer
    // still exists.
    root->release();
    texture->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before any renderer is created, since SDL reads this hint at creation.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Software targets draw into memory and need no display; OpenGL needs both DISPLAY and a
    // working video subsystem.
    const bool haveDisplay = SDL_getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (bool gl : {false, true}) {
        if (gl && !haveDisplay) continue;
        // The names built here, such as "software/floor/1000" once the argument is added, are the
        // keys the pairs below look up.
        const std::string prefix = gl ? "opengl/" : "software/";
        for (const char* kind : {"floor", "nodes"})
            benchmark::RegisterBenchmark((prefix + kind).c_str(), kind[0] == 'f' ? floorDirect : nodeTree, gl)
                ->Arg(100)
                ->Arg(1000)
                ->Arg(10000)
                ->Unit(benchmark::kMillisecond);
    }
    benchratio::initialize(argc, argv, 7);
    benchratio::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Throughput of the node tree relative to the direct floor; the target holds at N = 1000.
    std::vector<benchratio::Pair> pairs;
    // Without a display only the software pairs are listed, as the others were not registered.
    // Only 1000 sprites carry a target; 0 elsewhere prints the ratio alone. The final true asks
    // for floor time over node time, so 0.95 means the tree reaches 95 percent of the floor's
    // throughput.
    for (const char* prefix : {"software/", "opengl/"})
        for (const char* n : {"100", "1000", "10000"})
            if (haveDisplay || prefix[0] == 's')
                pairs.push_back({std::string(prefix) + n + " rotated sprites",
                                 std::string(prefix) + "nodes/" + n, std::string(prefix) + "floor/" + n,
                                 std::string(n) == "1000" ? 0.95 : 0.0, true});
    benchratio::printPairs(reporter, pairs, "ms");
    if (haveDisplay) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

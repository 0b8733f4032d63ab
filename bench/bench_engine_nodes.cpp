// Per-frame cost of actions plus traversal for 2,000 nodes with 1,000 running actions, beside
// the floor: a flat loop over plain arrays that computes the same world transforms as 2-D
// affine maps (six floats: every node here is flat).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "engine/Sky.h"
#include "engine/render/NullRenderer.h"

namespace {

constexpr int kGroups = 40;
constexpr int kPerGroup = 49;  // 40 parents + 40 * 49 children = 2,000 nodes
constexpr int kNodes = kGroups * (kPerGroup + 1);
constexpr float kDt = 1.f / 60.f;

struct Params {
    float x, y, rot, scale;
};

// A pure function of the index, so both benchmarks place node i alike. Index 38 gives x 17, y 684,
// rotation 39 and scale 1.2.
Params paramsFor(int i) {
    return {static_cast<float>(i % 37) * 17.f, static_cast<float>(i % 53) * 18.f,
            static_cast<float>(i % 7) * 13.f, 1.f + static_cast<float>(i % 3) * 0.1f};
}

// 1,000 of the 1,960 children, spread evenly, move back and forth.
constexpr int kAnimated = 1000;
// Indices run in blocks of 50, a parent and then its 49 children. k numbers the children alone,
// from 0 to 1,959, so index 51 is child 49. A child moves when k * 1000 / 1960, rounded down,
// steps up at k + 1: child 0 stays at 0 and is still, child 1 goes from 0 to 1 and moves. The
// quotient climbs from 0 to 1,000 over all children, so exactly 1,000 are picked.
bool animated(int i) {
    if (i % (kPerGroup + 1) == 0) return false;
    int k = (i / (kPerGroup + 1)) * kPerGroup + i % (kPerGroup + 1) - 1;
    int children = kGroups * kPerGroup;
    return (k * kAnimated) / children != ((k + 1) * kAnimated) / children;
}

void BM_EngineFrame(benchmark::State& state) {
    using namespace sky;
    Director* d = Director::getInstance();
    d->setFrameSize(640, 960);
    d->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    // Lives on the stack while the Director holds its address, so the Director is destroyed at the
    // end of this function, before the renderer goes.
    NullRenderer renderer;
    d->setRenderer(&renderer);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    int index = 0, actions = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* parent = Node::create();
        Params p = paramsFor(index++);
        // Parents take no scale from paramsFor; the flat version resets theirs to 1 to match.
        parent->setPosition(p.x, p.y);
        parent->setRotation(p.rot);
        scene->addChild(parent);
        for (int c = 0; c < kPerGroup; ++c, ++index) {
            Node* n = Node::create();
            Params q = paramsFor(index);
            n->setPosition(q.x, q.y);
            n->setRotation(q.rot);
            n->setScale(q.scale);
            // Half of 20 points puts the anchor at (10, 10), the ax and ay of the flat nodes.
            n->setContentSize(Size(20, 20));
            n->setAnchorPoint(Vec2(0.5f, 0.5f));
            parent->addChild(n, c % 3);
            if (animated(index)) {
                auto* move = MoveBy::create(1.f, Vec2(30, 10));
                // One second out and one second back, so a node returns to its start every two
                // seconds and never drifts away.
                n->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
                ++actions;
            }
        }
    }
    // Run once untimed, so first-frame work stays out of the measured loop.
    d->mainLoop(0.f);
    for (auto _ : state) d->mainLoop(kDt);
    state.counters["nodes"] = kNodes;
    state.counters["actions"] = actions;
    // The library may call this function many times, and each call builds its scene on a new
    // Director.
    Director::destroyInstance();
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Applies o first and then this map, so a parent's world goes on the left. With a = 2 and tx =
    // 5 here, a pure shift of 3 in x becomes 2 * 3 + 5 = 11.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

struct FlatNode {
    Params p;
    int parent;
    float ax, ay;  // anchor in points
    float dx, dy;  // velocity while animated
    float t;
    Affine local, world;
};

// The negated angle makes a positive rotation clockwise with y pointing up. Subtracting the turned
// and scaled anchor from the position makes the anchor land on (x, y): unrotated at scale 1, x 50
// and anchor 10 give tx 40.
Affine localOf(const FlatNode& n) {
    float r = -n.p.rot * 3.14159265f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    Affine m;
    m.a = c * n.p.scale;
    m.b = s * n.p.scale;
    m.c = -s * n.p.scale;
    m.d = c * n.p.scale;
    m.tx = n.p.x - (m.a * n.ax + m.c * n.ay);
    m.ty = n.p.y - (m.b * n.ax + m.d * n.ay);
    return m;
}

void BM_FlatFloor(benchmark::State& state) {
    std::vector<FlatNode> nodes(kNodes);
    int parent = -1;
    for (int i = 0; i < kNodes; ++i) {
        bool isParent = i % (kPerGroup + 1) == 0;
        if (isParent) parent = i;
        FlatNode& n = nodes[i];
        n.p = paramsFor(i);
        if (isParent) n.p.scale = 1.f;
        // An index into the same vector, or -1 for a parent, whose local map is already its world
        // map.
        n.parent = isParent ? -1 : parent;
        n.ax = n.ay = isParent ? 0.f : 10.f;
        // Zero also marks a node as still: the timed loop tests dx alone.
        n.dx = animated(i) ? 30.f : 0.f;
        n.dy = animated(i) ? 10.f : 0.f;
        n.t = 0.f;
        n.local = localOf(n);
    }
    for (auto _ : state) {
        for (FlatNode& n : nodes) {
            if (n.dx != 0.f) {
                // Back and forth over two seconds, as the engine's sequence does.
                float before = n.t < 1.f ? n.t : 2.f - n.t;
                // t wraps at 2 and is folded into a position between 0 and 1. From 1.5 to 1.517
                // the fold goes from 0.5 to 0.483, so x moves back by half a point.
                n.t = std::fmod(n.t + kDt, 2.f);
                float after = n.t < 1.f ? n.t : 2.f - n.t;
                n.p.x += n.dx * (after - before);
                n.p.y += n.dy * (after - before);
                // Only the translation moves; rotation and scale stay as computed.
                n.local.tx = n.p.x - (n.local.a * n.ax + n.local.c * n.ay);
                n.local.ty = n.p.y - (n.local.b * n.ax + n.local.d * n.ay);
            }
            // Each parent sits before its children in the vector, so its world map is already this
            // frame's.
            n.world = n.parent < 0 ? n.local : nodes[n.parent].world * n.local;
        }
        // Nothing reads the world maps, so without these two calls the compiler could drop the
        // work being timed.
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    sky::setLogSink([](sky::LogPriority, const std::string&, const std::string&) {});
    benchratio::initialize(argc, argv, 9);
    benchratio::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The two names must match the registered functions, since the reporter files its times under
    // them.
    benchratio::printPairs(
        reporter, {{"2,000 nodes, 1,000 actions, vs affine", "BM_EngineFrame", "BM_FlatFloor", 1.5}}, "us");
    return 0;
}

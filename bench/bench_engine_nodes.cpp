// Per-frame cost of actions plus traversal for 2,000 nodes with 1,000 running actions, beside
// the floor: a flat loop over plain arrays that computes the same world transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

Params paramsFor(int i) {
    return {static_cast<float>(i % 37) * 17.f, static_cast<float>(i % 53) * 18.f, static_cast<float>(i % 7) * 13.f,
            1.f + static_cast<float>(i % 3) * 0.1f};
}

// 1,000 of the 1,960 children, spread evenly, move back and forth.
constexpr int kAnimated = 1000;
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
    NullRenderer renderer;
    d->setRenderer(&renderer);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    int index = 0, actions = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* parent = Node::create();
        Params p = paramsFor(index++);
        parent->setPosition(p.x, p.y);
        parent->setRotation(p.rot);
        scene->addChild(parent);
        for (int c = 0; c < kPerGroup; ++c, ++index) {
            Node* n = Node::create();
            Params q = paramsFor(index);
            n->setPosition(q.x, q.y);
            n->setRotation(q.rot);
            n->setScale(q.scale);
            n->setContentSize(Size(20, 20));
            n->setAnchorPoint(Vec2(0.5f, 0.5f));
            parent->addChild(n, c % 3);
            if (animated(index)) {
                auto* move = MoveBy::create(1.f, Vec2(30, 10));
                n->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
                ++actions;
            }
        }
    }
    d->mainLoop(0.f);
    for (auto _ : state) d->mainLoop(kDt);
    state.counters["nodes"] = kNodes;
    state.counters["actions"] = actions;
    Director::destroyInstance();
}

struct FlatNode {
    Params p;
    int parent;
    float ax, ay;  // anchor in points
    float dx, dy;  // velocity while animated
    float t;
    sky::Mat4 local, world;
};

sky::Mat4 localOf(const FlatNode& n) {
    float r = -n.p.rot * 3.14159265f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    sky::Mat4 m;
    m.m[0] = c * n.p.scale;
    m.m[1] = s * n.p.scale;
    m.m[4] = -s * n.p.scale;
    m.m[5] = c * n.p.scale;
    m.m[12] = n.p.x - (m.m[0] * n.ax + m.m[4] * n.ay);
    m.m[13] = n.p.y - (m.m[1] * n.ax + m.m[5] * n.ay);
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
        n.parent = isParent ? -1 : parent;
        n.ax = n.ay = isParent ? 0.f : 10.f;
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
                n.t = std::fmod(n.t + kDt, 2.f);
                float after = n.t < 1.f ? n.t : 2.f - n.t;
                n.p.x += n.dx * (after - before);
                n.p.y += n.dy * (after - before);
                // Only the translation moves; rotation and scale stay as computed.
                n.local.m[12] = n.p.x - (n.local.m[0] * n.ax + n.local.m[4] * n.ay);
                n.local.m[13] = n.p.y - (n.local.m[1] * n.ax + n.local.m[5] * n.ay);
            }
            n.world = n.parent < 0 ? n.local : nodes[n.parent].world * n.local;
        }
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = kNodes;
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatFloor)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) nsPerFrame[r.benchmark_name()] = r.GetAdjustedRealTime() * 1000.0;
    }
    std::map<std::string, double> nsPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
    sky::setLogSink([](sky::LogPriority, const std::string&, const std::string&) {});
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto engine = reporter.nsPerFrame.find("BM_EngineFrame");
    auto floor = reporter.nsPerFrame.find("BM_FlatFloor");
    if (engine == reporter.nsPerFrame.end() || floor == reporter.nsPerFrame.end()) return 0;
    double e = engine->second / kNodes, f = floor->second / kNodes;
    std::printf("engine: %.1f ns per node, floor: %.1f ns per node, ratio %.2f (target <= 2.00)\n", e, f, e / f);
    return 0;
}

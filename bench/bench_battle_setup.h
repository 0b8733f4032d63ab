/*
 * Drives a battle through the shared Director, which holds the running scene and frame count that
 * all these helpers work on. bootEngine must run first: it points the engine at its folders and
 * loads the battle resources. startBattle then installs a scene, playFrame advances it one step at
 * a time, and battleLayer finds the game layer inside it. RatioReporter stands apart and pairs up
 * the measured times once the runs end.
 */
#pragma once
// A seeded battle without a window for the battle benchmarks: the built Resources tree, a
// profile of its own, no sound, no log output. One per process.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BaseDef.h"
#include "BattleState.h"
#include "GameLayer.h"
#include "HelloWorld.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Autoplay.h"

namespace battlebench {

constexpr float kFrame = 1.0f / 60.0f;

// The sink goes in first so the steps after it log nothing, and the load comes last, once the
// folders, audio backend and sizes are set.
inline void bootEngine() {
    char tmpl[] = "/tmp/skyrend-bench-battle-XXXXXX";
    // mkdtemp fills in the X's of tmpl in place and returns null on failure, in which case
    // profiles go straight into /tmp.
    const char* dir = mkdtemp(tmpl);
    sky::setLogSink([](sky::LogPriority, const std::string&, const std::string&) {});
    sky::KeyValueStore::setDirectory(dir ? dir : "/tmp");
    sky::FileUtils::getInstance()->setResourceRoot(SKYREND_BENCH_RESOURCES);
    sky::AudioEngine::getInstance()->useNullBackend();
    sky::Director* director = sky::Director::getInstance();
    director->setFrameSize(640.0f, 960.0f);
    director->setDesignResolutionSize(640.0f, 960.0f, sky::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60.0);
    loadBattleResources();
}

/// Replaces the running scene with a new battle.
inline void startBattle() {
    sky::Director* director = sky::Director::getInstance();
    sky::Scene* scene = HelloWorld::createScene();
    // Only the first battle of the process finds no running scene; later ones must replace the
    // scene already there.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    // A frame of zero length runs the loop once without advancing game time, ahead of the first
    // playFrame.
    director->mainLoop(0.0f);
}

/// One frame as the headless host plays it with --autoplay.
inline void playFrame() {
    sky::Director* director = sky::Director::getInstance();
    if (const sky::AutoplayHook& hook = sky::getAutoplayHook())
        hook(static_cast<int>(director->getTotalFrames()));
    director->mainLoop(kFrame);
}

// Null when no scene runs, when either tagged child is absent, or when the node found is not a
// GameLayer, so callers must check.
inline GameLayer* battleLayer() {
    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    sky::Node* root = scene ? scene->getChildByTag(100) : nullptr;
    return root ? dynamic_cast<GameLayer*>(root->getChildByTag(123)) : nullptr;
}

/// Prints each "<name>/floor" beside its "<name>/ours" with their ratio and target.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string what, double target) : what_(std::move(what)), target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s relative to its floor (target <= %.2f)\n", what_.c_str(), target_);
        for (const auto& [name, floorTime] : times_) {
            const auto pos = name.find("/floor");
            if (pos == std::string::npos) continue;
            // The 6 is the length of "/floor", so arguments after it survive: "spawn/floor/64" is
            // looked up as "spawn/ours/64". A floor without its partner prints no line.
            const auto ours = times_.find(name.substr(0, pos) + "/ours" + name.substr(pos + 6));
            if (ours == times_.end()) continue;
            std::printf("  %-24s floor %10.4f  ours %10.4f  ratio %.2f\n", name.substr(0, pos).c_str(),
                        floorTime, ours->second, ours->second / floorTime);
        }
    }

private:
    std::string what_;
    double target_;
    std::map<std::string, double> times_;
};

}  // namespace battlebench

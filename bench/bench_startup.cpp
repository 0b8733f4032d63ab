// Start-up: process start to the first drawn frame of the headless game, beside the floor (an
// empty SDL program drawing one frame) and the parse time of the three tables, in one run.
// Both programs say "ready" on stdout once their frame is drawn; that moment is the figure.
// Target: game <= 1.5 x floor + tables, on a later launch (the common case); a first launch,
// which has no profile folder yet, and the whole one-frame run up to the exit are shown beside it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "BaseDef.h"
#include "JsonUtil.h"
#include "engine/Sky.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path kBin = std::filesystem::path(SKYREND_BENCH_RESOURCES).parent_path() / "bin";

struct Timing {
    bool ok = false;
    double toReady = 0;  // seconds from spawn to the "ready" line
    double toExit = 0;   // seconds from spawn to the exit
};

Timing runProcess(std::vector<std::string> args) {
    Timing t;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return t;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return t;
    }
    std::string seen;
    char buf[64];
    bool ready = false;
    for (ssize_t n; !ready && (n = read(out[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, size_t(n));
        if (seen.find("ready\n") != std::string::npos) {
            ready = true;
            t.toReady = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    t.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    close(out[0]);
    t.ok = ready && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

enum class Until { FirstFrame, Exit };

// `fresh`, when set, is removed before each run (untimed), so every run is a first launch.
void runOrSkip(benchmark::State& state, const std::vector<std::string>& args, Until until,
               const std::string& fresh = {}) {
    if (!std::filesystem::exists(args[0])) {
        state.SkipWithError(("not built: " + args[0]).c_str());
        return;
    }
    for (auto _ : state) {
        if (!fresh.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(fresh, ec);
        }
        const Timing t = runProcess(args);
        if (!t.ok) {
            state.SkipWithError(("failed or never ready: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(until == Until::FirstFrame ? t.toReady : t.toExit);
    }
}

void BM_Floor_EmptySdlFrame(benchmark::State& state) {
    runOrSkip(state, {(kBin / "floor_empty_sdl").string()}, Until::FirstFrame);
}

std::vector<std::string> gameArgs(const std::string& profile) {
    return {(kBin / "skyrend").string(), "--headless", "--frames", "1", "--seed", "1", "--ready-fd", "1",
            "--resources", SKYREND_BENCH_RESOURCES, "--profile-dir", profile};
}

const std::string kProfile = (std::filesystem::temp_directory_path() / "skyrend-bench-startup").string();

// The common case: the profile folder is there from an earlier launch.
void BM_Game_HeadlessFirstFrame(benchmark::State& state) {
    runOrSkip(state, gameArgs(kProfile), Until::FirstFrame);
}

// A first launch on a new device: no profile folder yet.
void BM_Game_HeadlessFirstLaunch(benchmark::State& state) {
    const std::string profile = (std::filesystem::temp_directory_path() / "skyrend-bench-startup-new").string();
    runOrSkip(state, gameArgs(profile), Until::FirstFrame, profile);
}

// The whole one-frame run to its exit (pictures not yet decoded by then are dropped unread).
void BM_Game_HeadlessOneFrameRunToExit(benchmark::State& state) {
    runOrSkip(state, gameArgs(kProfile), Until::Exit);
}

void BM_Tables_Parse(benchmark::State& state) {
    sky::FileUtils::getInstance()->setResourceRoot(SKYREND_BENCH_RESOURCES);
    for (auto _ : state) {
        for (const char* name : {"Plane.json", "meteorite.json", "config.json"}) {
            rapidjson::Document doc;
            benchmark::DoNotOptimize(JsonUtil::getDoc(doc, GetDataPath(name)));
        }
    }
}

}  // namespace

BENCHMARK(BM_Floor_EmptySdlFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_Game_HeadlessFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_Game_HeadlessFirstLaunch)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_Game_HeadlessOneFrameRunToExit)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_Tables_Parse)->Unit(benchmark::kMicrosecond);

namespace {

// Keeps the console output and remembers each figure, to print the target line at the end.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                ms_[r.benchmark_name()] = r.GetAdjustedRealTime() * unitToMs(r.time_unit);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto get = [&](const char* n) {
            auto it = ms_.find(n);
            return it == ms_.end() ? -1.0 : it->second;
        };
        const double floor = get("BM_Floor_EmptySdlFrame/min_time:1.000/manual_time");
        const double game = get("BM_Game_HeadlessFirstFrame/min_time:1.000/manual_time");
        const double tables = get("BM_Tables_Parse");
        if (floor < 0 || game < 0 || tables < 0) {
            std::printf("start-up target: not all figures measured\n");
            return;
        }
        const double limit = 1.5 * floor + tables;
        std::printf(
            "start-up: game %.2f ms, floor %.2f ms, tables %.3f ms, target <= %.2f ms: %s (%.2fx floor)\n",
            game, floor, tables, limit, game <= limit ? "met" : "MISSED", game / floor);
    }

private:
    static double unitToMs(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond:
                return 1e-6;
            case benchmark::kMicrosecond:
                return 1e-3;
            case benchmark::kMillisecond:
                return 1.0;
            default:
                return 1000.0;
        }
    }
    std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Start-up: process start to the first frame of the headless game that shows the loading
// picture, beside the floor: a program that decodes the same picture with SDL_image and draws
// it into one frame. Both say "shown" on stdout once that frame is drawn; that moment is the
// figure. Target: game <= 1.1 x floor, on a later launch (the common case); a first launch,
// which has no profile folder yet, is shown beside it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "BaseDef.h"
#include "bench_ratio.h"
#include "engine/Sky.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path kBin = std::filesystem::path(SKYREND_BENCH_RESOURCES).parent_path() / "bin";

struct Timing {
    bool ok = false;
    double toReady = 0;  // seconds from spawn to the "shown" line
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
        if (seen.find("shown\n") != std::string::npos) {
            ready = true;
            t.toReady = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    // What comes after the timed frame does not matter: stop the program there.
    if (ready) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    t.ok = ready;
    return t;
}

// `fresh`, when set, is removed before each run (untimed), so every run is a first launch.
void runOrSkip(benchmark::State& state, const std::vector<std::string>& args, const std::string& fresh = {}) {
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
            state.SkipWithError(("failed or never shown: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(t.toReady);
    }
}

// The loading picture a launch with --seed 1 shows (the scene's first random draw picks it).
std::string loadingPicture() {
    SeedRandom(1);
    char name[32];
    std::snprintf(name, sizeof name, "UI/loading%02d.jpg", GetRandValue<int>(100) % 5 + 1);
    return (std::filesystem::path(SKYREND_BENCH_RESOURCES) / name).string();
}

void BM_Floor(benchmark::State& state) {
    runOrSkip(state, {(kBin / "floor_loading_picture").string(), loadingPicture()});
}

std::vector<std::string> gameArgs(const std::string& profile) {
    return {(kBin / "skyrend").string(),
            "--headless",
            "--frames",
            "600",
            "--seed",
            "1",
            "--ready-fd",
            "1",
            "--resources",
            SKYREND_BENCH_RESOURCES,
            "--profile-dir",
            profile};
}

const std::string kProfile = (std::filesystem::temp_directory_path() / "skyrend-bench-startup").string();

// The common case: the profile folder is there from an earlier launch.
void BM_Game(benchmark::State& state) { runOrSkip(state, gameArgs(kProfile)); }

// A first launch on a new device: no profile folder yet.
void BM_GameFirstLaunch(benchmark::State& state) {
    const std::string profile =
        (std::filesystem::temp_directory_path() / "skyrend-bench-startup-new").string();
    runOrSkip(state, gameArgs(profile), profile);
}

}  // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();
BENCHMARK(BM_Game)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();
BENCHMARK(BM_GameFirstLaunch)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();

int main(int argc, char** argv) {
    benchratio::initialize(argc, argv, 9);
    benchratio::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchratio::printPairs(reporter,
                           {{"loading picture shown", "BM_Game", "BM_Floor", 1.1},
                            {"the same, first launch", "BM_GameFirstLaunch", "BM_Floor", 0}},
                           "ms");
    return 0;
}

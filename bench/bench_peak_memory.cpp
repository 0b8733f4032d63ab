// Peak memory (the largest resident set, from getrusage) of a drawn headless run of ten minutes
// as a player starts it: the loading scene with all its preloads, the menu, the shop, then the
// bot playing battles. Two taps (the start word, then FLY!) take it from the menu into a
// battle, since the bot plays only there. The figure is the median of the runs.
// Target: <= 45 MiB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_ratio.h"

extern char** environ;

namespace {

const std::filesystem::path kBin = std::filesystem::path(SKYREND_BENCH_RESOURCES).parent_path() / "bin";
std::vector<double> g_peaks;

// The child's peak resident set in MiB, or a negative number when it did not run cleanly.
double peakOf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The best score the run's profile ended with, or -1 when its state dump cannot be read.
long bestScoreIn(const std::filesystem::path& dump) {
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string key = "\"m_HightestScore\":";
    const auto at = text.find(key);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

void BM_PeakMemory(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "skyrend-bench-memory";
    std::filesystem::create_directories(dir);
    const std::string taps = (dir / "taps.txt").string(), dump = (dir / "state.json").string();
    // Frames 240 and 330: the menu and the shop are up and taking touches by then.
    std::ofstream(taps) << "240 down 320 250\n242 up 320 250\n330 down 320 130\n332 up 320 130\n";
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "profile");
        const double peak =
            peakOf({(kBin / "skyrend").string(), "--headless", "--seconds", "600", "--autoplay", "--seed",
                    "3", "--resources", SKYREND_BENCH_RESOURCES, "--profile-dir", (dir / "profile").string(),
                    "--replay", taps, "--dump-state", dump});
        if (peak < 0) return state.SkipWithError("the run failed");
        if (bestScoreIn(dump) <= 0) return state.SkipWithError("the taps did not start a battle");
        g_peaks.push_back(peak);
        state.counters["peak_MiB"] = peak;
    }
}

}  // namespace

BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_peaks.empty()) return 1;
    const double peak = benchratio::median(g_peaks);
    std::printf("\npeak memory, median of %zu runs: %.1f MiB (target <= 45.0) %s\n", g_peaks.size(), peak,
                peak <= 45.0 ? "met" : "MISSED");
    return 0;
}

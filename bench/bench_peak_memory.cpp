// Peak memory (the largest resident set, from getrusage) of a drawn headless run of ten minutes
// with the bot playing: every picture the loading scene preloads is kept. The figure is the
// median of the runs. Target: <= 45 MiB.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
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

void BM_PeakMemory(benchmark::State& state) {
    const std::string profile = (std::filesystem::temp_directory_path() / "skyrend-bench-memory").string();
    for (auto _ : state) {
        const double peak =
            peakOf({(kBin / "skyrend").string(), "--headless", "--seconds", "600", "--autoplay", "--seed",
                    "3", "--resources", SKYREND_BENCH_RESOURCES, "--profile-dir", profile});
        if (peak < 0) return state.SkipWithError("the run failed");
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

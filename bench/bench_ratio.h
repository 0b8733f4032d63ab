#pragma once
// Runs each benchmark as interleaved repetitions (a figure and its floor take turns, so a noisy
// moment of a loaded machine hits both) and prints, per pair, the floor's and the figure's
// median time and the median of the per-repetition ratios, beside the target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

/// A figure beside its floor. `ratio` is figure time / floor time; with `throughput` it is
/// floor time / figure time (higher is better). A target of 0 prints the ratio without one.
struct Pair {
    std::string label;
    std::string figure;  ///< benchmark name (function name, then "/args" when it has any)
    std::string floor;
    double target = 0;
    bool throughput = false;
};

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string nameOf(const benchmark::BenchmarkReporter::Run& r) {
    return r.run_name.args.empty() ? r.run_name.function_name
                                   : r.run_name.function_name + "/" + r.run_name.args;
}

/// Keeps every repetition's time per iteration (in the run's unit), in the order they ran.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                times[nameOf(r)].push_back(r.GetAdjustedRealTime());
    }
    std::map<std::string, std::vector<double>> times;
};

/// Prints one line per pair; true when every pair with a target meets it.
inline bool printPairs(const Reporter& reporter, const std::vector<Pair>& pairs, const char* unit) {
    bool allMet = true;
    std::printf("\n%-34s %12s %12s %8s %8s\n", "median of interleaved repetitions", "floor", "figure",
                "ratio", "target");
    for (const Pair& p : pairs) {
        auto f = reporter.times.find(p.figure);
        auto fl = reporter.times.find(p.floor);
        if (f == reporter.times.end() || fl == reporter.times.end()) {
            std::printf("%-34s not measured\n", p.label.c_str());
            if (p.target > 0) allMet = false;
            continue;
        }
        std::vector<double> ratios;
        const size_t n = std::min(f->second.size(), fl->second.size());
        for (size_t i = 0; i < n; ++i)
            ratios.push_back(p.throughput ? fl->second[i] / f->second[i] : f->second[i] / fl->second[i]);
        const double ratio = median(ratios);
        char target[32] = "-";
        const char* verdict = "";
        if (p.target > 0) {
            std::snprintf(target, sizeof target, "%s %.2f", p.throughput ? ">=" : "<=", p.target);
            const bool met = p.throughput ? ratio >= p.target : ratio <= p.target;
            verdict = met ? "met" : "MISSED";
            allMet = allMet && met;
        }
        std::printf("%-34s %9.4f %-2s %9.4f %-2s %8.3f %8s %s  (%zu repetitions)\n", p.label.c_str(),
                    median(fl->second), unit, median(f->second), unit, ratio, target, verdict, n);
    }
    return allMet;
}

/// Initializes the library with interleaved repetitions unless the command line chooses otherwise.
inline void initialize(int& argc, char**& argv, int repetitions) {
    static std::vector<std::string> storage;
    static std::vector<char*> args;
    storage.assign(argv, argv + argc);
    auto given = [&](const char* flag) {
        for (const std::string& a : storage)
            if (a.rfind(flag, 0) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions"))
        storage.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    if (!given("--benchmark_enable_random_interleaving"))
        storage.push_back("--benchmark_enable_random_interleaving=true");
    args.clear();
    for (std::string& s : storage) args.push_back(s.data());
    args.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

}  // namespace benchratio

// A headless battle without drawing, played by the --autoplay bot for 10 simulated minutes
// (a new battle starts whenever one ends). Reported as a multiple of real time; target >= 1000.

#include <chrono>

#include "bench_battle_setup.h"

namespace {

constexpr int kFrames = 10 * 60 * 60;

void BM_BattleBotTenMinutes(benchmark::State& state) {
    battlebench::bootEngine();
    double simulated = 0.0;
    double real = 0.0;
    int battles = 0;
    for (auto _ : state) {
        SeedRandom(3);
        battlebench::startBattle();
        ++battles;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            battlebench::playFrame();
            if (VexData::GetInstance()->m_GameState == GameState_Over) {
                battlebench::startBattle();
                ++battles;
            }
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += kFrames * static_cast<double>(battlebench::kFrame);
    }
    state.counters["x_realtime"] = simulated / real;
    state.counters["battles"] = battles;
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

BENCHMARK(BM_BattleBotTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();

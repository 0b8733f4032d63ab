// A headless battle without drawing, played by the --autoplay bot for 10 simulated minutes
// (a new battle starts whenever one ends), on one thread. The game's frame and the bot's turn
// are timed apart, each as a multiple of real time: the floor is real time itself.
// Targets: the whole >= 3,000 x real time, the game's frame alone >= 10,000 x.

#include <chrono>

#include "bench_battle_setup.h"
#include "bench_ratio.h"
#include "engine/render/TextureCache.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 10 * 60 * 60;

std::vector<double> g_whole, g_game, g_bot;

void BM_BattleBotTenMinutes(benchmark::State& state) {
    static bool booted = false;
    // As --no-render runs it: pictures are never drawn, so only their sizes are read.
    if (!booted) sky::TextureCache::getInstance()->setDecodeOnDemand(true), battlebench::bootEngine();
    booted = true;
    sky::Director* director = sky::Director::getInstance();
    double game = 0.0, bot = 0.0;
    int battles = 0;
    for (auto _ : state) {
        SeedRandom(3);
        battlebench::startBattle();
        ++battles;
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = Clock::now();
            if (const sky::AutoplayHook& hook = sky::getAutoplayHook())
                hook(static_cast<int>(director->getTotalFrames()));
            const auto t1 = Clock::now();
            director->mainLoop(battlebench::kFrame);
            const auto t2 = Clock::now();
            bot += std::chrono::duration<double>(t1 - t0).count();
            game += std::chrono::duration<double>(t2 - t1).count();
            if (VexData::GetInstance()->m_GameState == GameState_Over) {
                battlebench::startBattle();
                ++battles;
            }
        }
    }
    const double simulated = state.iterations() * kFrames * static_cast<double>(battlebench::kFrame);
    g_whole.push_back(simulated / (game + bot));
    g_game.push_back(simulated / game);
    g_bot.push_back(simulated / bot);
    state.counters["x_realtime"] = g_whole.back();
    state.counters["game_x"] = g_game.back();
    state.counters["bot_x"] = g_bot.back();
    state.counters["battles"] = battles;
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

BENCHMARK(BM_BattleBotTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double whole = benchratio::median(g_whole), game = benchratio::median(g_game);
    std::printf("\nmedian of %zu runs, as multiples of real time (the floor)\n", g_whole.size());
    std::printf("  whole frame, bot playing %10.0f x  target >= 3000   %s\n", whole,
                whole >= 3000 ? "met" : "MISSED");
    std::printf("  game frame alone         %10.0f x  target >= 10000  %s\n", game,
                game >= 10000 ? "met" : "MISSED");
    std::printf("  bot alone                %10.0f x\n", benchratio::median(g_bot));
    return 0;
}

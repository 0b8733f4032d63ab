// The frame pass alone with 2,000 live player bullets and 100 enemies (brute-force circle tests,
// nothing touching), beside the floor: a flat loop over the same 200,000 circle tests on plain
// arrays, in the same run. Target: ours <= 2 x floor.

#include <cmath>

#include "Bullet.h"
#include "GameController.h"
#include "GameControllers.h"
#include "Player.h"
#include "bench_battle_setup.h"

namespace {

constexpr int kBullets = 2000;
constexpr int kEnemies = 100;

struct Circle {
    float x, y, r;
};

// Enemies in the upper half, bullets in the lower half: every test is made, none hits.
sky::Vec2 enemySpot(int i) { return {-300.0f + 60.0f * static_cast<float>(i % 11), 150.0f + 27.0f * static_cast<float>(i / 11)}; }
sky::Vec2 bulletSpot(int i) { return {-370.0f + 15.0f * static_cast<float>(i % 50), -420.0f + 10.0f * static_cast<float>(i / 50)}; }

Player* g_player = nullptr;

void setUpField() {
    battlebench::bootEngine();
    SeedRandom(1);
    battlebench::startBattle();
    VexData* data = VexData::GetInstance();
    // Enemies stay where they are put.
    data->m_ConfigDoc[45]["value"].SetDouble(0.0);
    GameLayer* layer = battlebench::battleLayer();
    layer->unscheduleAllCallbacks();
    g_player = layer->getBattlePlayer();
    g_player->stopAllActions();
    g_player->unscheduleAllCallbacks();
    g_player->setPosition(sky::Vec2{300.0f, 400.0f});
    g_player->setProtectTime(1e9f);
    for (int i = 0; i < kEnemies; ++i) EnemyController::spawnEnemy(Kind_Fodder)->setPosition(enemySpot(i));
    for (int i = 0; i < kBullets; ++i) BulletController::spawnBullet(Kind_PlayerShot, bulletSpot(i), {});
}

void BM_Pass(benchmark::State& state) {
    if (!g_player) setUpField();
    for (auto _ : state) GameController::update(battlebench::kFrame, g_player);
    if (BulletController::bullets.size() != kBullets || EnemyController::enemies.size() != kEnemies)
        state.SkipWithError("the field changed during the run");
    state.SetItemsProcessed(state.iterations() * kBullets * kEnemies);
}

void BM_Floor(benchmark::State& state) {
    std::vector<Circle> bullets;
    std::vector<Circle> enemies;
    for (int i = 0; i < kBullets; ++i) bullets.push_back({bulletSpot(i).x, bulletSpot(i).y, 60.0f});
    for (int i = 0; i < kEnemies; ++i) enemies.push_back({enemySpot(i).x, enemySpot(i).y, 30.0f});
    for (auto _ : state) {
        int hits = 0;
        for (const Circle& b : bullets)
            for (const Circle& e : enemies) {
                const float dx = b.x - e.x;
                const float dy = b.y - e.y;
                hits += std::sqrt(dx * dx + dy * dy) < b.r + e.r;
            }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kBullets * kEnemies);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("pass/floor", BM_Floor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pass/ours", BM_Pass)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    battlebench::RatioReporter reporter("frame pass, 2000 bullets x 100 enemies,", 2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

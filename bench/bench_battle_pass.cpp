// The frame pass alone with N live player bullets and 100 enemies, beside the floor: the same
// bounds tests, brute-force circle tests on squared distances, moves and removals on plain
// arrays, in the same run.
//  - static: nothing hits, leaves or dies;
//  - churning: every frame the oldest tenth of the bullets leave the field, and every tenth
//    frame a bullet hits and kills a craft (its explosion and drops are made inside the pass,
//    as in the game); the pass removes them. Replacing them (new bullets and craft, and
//    sweeping the kills' pickups and effects) happens outside the timed part in both.
// Targets: ours <= 1.5 x floor in both cases at 2,000 bullets, and the churning cost per bullet
// at 8,000 bullets within 1.2 x of that at 500.

#include <algorithm>

#include "Bullet.h"
#include "GameController.h"
#include "GameControllers.h"
#include "Player.h"
#include "bench_battle_setup.h"
#include "bench_ratio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Armature.h"

namespace {

constexpr int kEnemies = 100;
constexpr int kKillEvery = 10;  // frames

struct Circle {
    float x, y, r;
};

// Enemies on the right, bullets on the left, at the same heights: every test is made (no
// skip by height can spare one), none hits.
sky::Vec2 enemySpot(int i) {
    return {100.0f + 30.0f * static_cast<float>(i % 11), 150.0f + 27.0f * static_cast<float>(i / 11)};
}
sky::Vec2 bulletSpot(int i) {
    return {-370.0f + 3.4f * static_cast<float>(i % 80), 150.0f + 2.5f * static_cast<float>((i / 80) % 100)};
}
const sky::Vec2 kPlayerSpot{0.0f, -470.0f};
const sky::Vec2 kGone{1000.0f, 0.0f};  // outside the bullets' rectangle

Player* g_player = nullptr;
GameLayer* g_layer = nullptr;

void bootField() {
    if (g_player) return;
    battlebench::bootEngine();
    SeedRandom(1);
    battlebench::startBattle();
    VexData* data = VexData::GetInstance();
    // Enemies stay where they are put.
    data->m_ConfigDoc[45]["value"].SetDouble(0.0);
    g_layer = battlebench::battleLayer();
    g_layer->unscheduleAllCallbacks();
    g_player = g_layer->getBattlePlayer();
    g_player->stopAllActions();
    g_player->unscheduleAllCallbacks();
    g_player->setPosition(kPlayerSpot);
    g_player->setProtectTime(1e9f);
}

void fillField(int bullets) {
    bootField();
    BulletController::clear();
    EnemyController::clear();
    for (int i = 0; i < kEnemies; ++i) EnemyController::spawnEnemy(Kind_Fodder)->setPosition(enemySpot(i));
    for (int i = 0; i < bullets; ++i) BulletController::spawnBullet(Kind_PlayerShot, bulletSpot(i), {});
}

// What a kill leaves behind (pickups, explosions) is swept, so every frame starts alike.
void sweepKills() {
    ControllerManager::getInstance()->m_ItemController.clear();
    std::vector<sky::Node*> effects;
    for (sky::Node* child : g_layer->getChildren())
        if (dynamic_cast<sky::Armature*>(child)) effects.push_back(child);
    for (sky::Node* effect : effects) effect->removeFromParentAndCleanup(true);
}

void BM_Pass(benchmark::State& state, bool churn) {
    const int n = static_cast<int>(state.range(0));
    const int leaving = n / 10;
    fillField(n);
    int next = n;
    int frame = 0;
    for (auto _ : state) {
        if (churn) {
            state.PauseTiming();
            for (int i = 0; i < leaving; ++i)
                BulletController::bullets.at(static_cast<size_t>(i))->setPosition(kGone);
            if (++frame % kKillEvery == 0) {
                AirCraft* target = EnemyController::enemies.at(static_cast<size_t>(frame * 37 % kEnemies));
                BulletController::spawnBullet(Kind_PlayerShot, target->getPosition(), {});
            }
            state.ResumeTiming();
        }
        GameController::update(battlebench::kFrame, g_player);
        if (churn) {
            state.PauseTiming();
            sweepKills();
            // What the pass let go is freed at the frame's end, as the director does.
            sky::AutoreleasePool::getInstance().clear();
            for (int i = 0; i < leaving; ++i, ++next)
                BulletController::spawnBullet(Kind_PlayerShot, bulletSpot(next), {});
            while (EnemyController::enemies.size() < kEnemies)
                EnemyController::spawnEnemy(Kind_Fodder)->setPosition(enemySpot(next++ % kEnemies));
            state.ResumeTiming();
        }
    }
    if (BulletController::bullets.size() != static_cast<size_t>(n) ||
        EnemyController::enemies.size() != kEnemies)
        state.SkipWithError("the field did not keep its size");
    state.SetItemsProcessed(state.iterations() * n * kEnemies);
}

struct FloorBullet {
    Circle c;
    float vx, vy;
    bool dead;
};
struct FloorEnemy {
    Circle c;
    int hp;
};

void BM_Floor(benchmark::State& state, bool churn) {
    const int n = static_cast<int>(state.range(0));
    const int leaving = n / 10;
    const Circle player{kPlayerSpot.x, kPlayerSpot.y, 40.0f};
    const sky::Rect bulletRect = BulletBoundRect;
    const sky::Rect enemyRect = EnemyBoundRect;
    std::vector<FloorBullet> bullets;
    std::vector<FloorEnemy> enemies;
    for (int i = 0; i < n; ++i)
        bullets.push_back({{bulletSpot(i).x, bulletSpot(i).y, 60.0f}, 0.0f, 0.0f, false});
    for (int i = 0; i < kEnemies; ++i) enemies.push_back({{enemySpot(i).x, enemySpot(i).y, 30.0f}, 20});
    int next = n;
    int frame = 0;
    int hits = 0;
    const float dt = battlebench::kFrame;
    for (auto _ : state) {
        if (churn) {
            state.PauseTiming();
            for (int i = 0; i < leaving; ++i) bullets[static_cast<size_t>(i)].c.x = kGone.x;
            if (++frame % kKillEvery == 0) {
                const Circle& e = enemies[static_cast<size_t>(frame * 37 % kEnemies)].c;
                bullets.push_back({{e.x, e.y, 60.0f}, 0.0f, 0.0f, false});
            }
            state.ResumeTiming();
        }
        for (FloorBullet& b : bullets) {
            if (!bulletRect.containsPoint(sky::Vec2{b.c.x, b.c.y})) {
                b.dead = true;
                continue;
            }
            for (size_t i = enemies.size(); i-- > 0;) {
                FloorEnemy& e = enemies[i];
                const float dx = b.c.x - e.c.x;
                const float dy = b.c.y - e.c.y;
                const float reach = b.c.r + e.c.r;
                if (dx * dx + dy * dy < reach * reach) {
                    e.hp -= 100;
                    b.dead = true;
                    ++hits;
                }
            }
            b.c.x += b.vx * dt;
            b.c.y += b.vy * dt;
        }
        std::erase_if(bullets, [](const FloorBullet& b) { return b.dead; });
        for (size_t i = enemies.size(); i-- > 0;) {
            FloorEnemy& e = enemies[i];
            if (e.hp <= 0 || !enemyRect.containsPoint(sky::Vec2{e.c.x, e.c.y})) continue;
            const float dx = e.c.x - player.x;
            const float dy = e.c.y - player.y;
            const float reach = e.c.r + player.r;
            hits += dx * dx + dy * dy < reach * reach;
        }
        std::erase_if(enemies, [](const FloorEnemy& e) { return e.hp <= 0; });
        benchmark::DoNotOptimize(hits);
        if (churn) {
            state.PauseTiming();
            for (int i = 0; i < leaving; ++i, ++next)
                bullets.push_back({{bulletSpot(next).x, bulletSpot(next).y, 60.0f}, 0.0f, 0.0f, false});
            while (enemies.size() < kEnemies) {
                const sky::Vec2 at = enemySpot(next++ % kEnemies);
                enemies.push_back({{at.x, at.y, 30.0f}, 20});
            }
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n * kEnemies);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* kind : {"static", "churning"}) {
        const bool churn = kind[0] == 'c';
        for (const char* who : {"floor", "ours"}) {
            auto* b = benchmark::RegisterBenchmark((std::string("pass/") + kind + "/" + who).c_str(),
                                                   who[0] == 'f' ? BM_Floor : BM_Pass, churn);
            b->Arg(2000)->Unit(benchmark::kMicrosecond);
            if (churn) b->Arg(500)->Arg(8000);
        }
    }
    benchratio::initialize(argc, argv, 9);
    benchratio::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchratio::printPairs(
        reporter,
        {{"static, 2,000 bullets x 100", "pass/static/ours/2000", "pass/static/floor/2000", 1.5},
         {"churning, 500 bullets x 100", "pass/churning/ours/500", "pass/churning/floor/500", 0},
         {"churning, 2,000 bullets x 100", "pass/churning/ours/2000", "pass/churning/floor/2000", 1.5},
         {"churning, 8,000 bullets x 100", "pass/churning/ours/8000", "pass/churning/floor/8000", 0}},
        "us");
    // Removal must stay linear: the cost per bullet may not grow with the bullet count.
    const auto& t = reporter.times;
    auto small = t.find("pass/churning/ours/500"), large = t.find("pass/churning/ours/8000");
    if (small != t.end() && large != t.end()) {
        const double growth =
            (benchratio::median(large->second) / 8000) / (benchratio::median(small->second) / 500);
        std::printf("churning cost per bullet, 8,000 vs 500: %.3f (target <= 1.20) %s\n", growth,
                    growth <= 1.2 ? "met" : "MISSED");
    }
    return 0;
}

#include "GameController.h"
#include "ConfigIds.h"
#include "GameInt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <vector>

#include "BigDude.h"
#include "Boss.h"
#include "Bullet.h"
#include "GameControllers.h"
#include "ItemGold.h"
#include "Player.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/NotificationCenter.h"

namespace {

constexpr float kAttractRange = 160.0f;
constexpr float kMagnetRange = 250.0f;
constexpr float kCollectRange = 50.0f;
constexpr float kShrinkFloor = 50.0f;

// Strictly closer than `reach`: a contact at exactly the sum of the radii is no hit.
bool touches(sky::Vec2 a, sky::Vec2 b, float reach) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < reach * reach;
}

// Where the listed enemies are, by position in `enemies`: nothing moves during the bullet walk,
// so the circle tests run over flat arrays, four craft to a block (x, y and radius apart), the
// last block filled up with places that touch nothing. A hole (or a craft gone meanwhile, which
// the walk turns into a hole) is checked for only when a test touches.
typedef float Lanes [[gnu::vector_size(16)]];
typedef int LaneMask [[gnu::vector_size(16)]];
constexpr size_t kLanes = 4;

struct alignas(16) TargetBlock {
    float x[kLanes], y[kLanes], r[kLanes];
};

Lanes load(const float* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Bit i set where lane i holds a true comparison.
unsigned laneBits(LaneMask hit) {
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(hit)));
#else
    unsigned bits = 0;
    for (size_t lane = 0; lane < kLanes; ++lane) bits |= static_cast<unsigned>(hit[lane] & 1) << lane;
    return bits;
#endif
}

// Beside the blocks, the band of heights the listed craft reach (centre less and plus radius),
// widened by a margin far above the rounding of any sum here: a circle wholly above or below it
// touches none of them, and its scan is skipped. The band is made only while it lies within a
// bound small enough for that margin to hold and no radius is negative; otherwise it covers
// every height, so a skip never hides a hit. A craft with a NaN height or radius never touches,
// so its NaN may drop out of the band.
constexpr float kBandLimit = 65536.0f;
constexpr float kBandMargin = 1.0f;

struct Targets {
    std::vector<TargetBlock> blocks;
    size_t count = 0;
    float below = -INFINITY;  // lowest reach less the margin
    float above = INFINITY;   // highest reach plus the margin
};

constexpr TargetBlock kNoTargets{{NAN, NAN, NAN, NAN}, {NAN, NAN, NAN, NAN}, {0.0f, 0.0f, 0.0f, 0.0f}};

// Inlined into the pass, which runs it once a frame; as a call of its own it measured slower.
[[gnu::always_inline]] inline void gatherTargets(const sky::RefVector<AirCraft>& enemies, Targets& out) {
    const size_t n = enemies.size();
    out.count = n;
    const size_t blocks = (n + kLanes - 1) / kLanes;
    if (out.blocks.size() < blocks) out.blocks.resize(blocks);
    // NaN compares false: a filler of the last block is never touched, nor is a hole.
    if (blocks > 0) out.blocks[blocks - 1] = kNoTargets;
    TargetBlock* b = out.blocks.data();
    size_t lane = 0;
    float low = INFINITY, high = -INFINITY, leastRadius = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        if (const AirCraft* e = enemies[i]) {
            const float y = e->getPositionY();
            const float r = e->getRadius();
            b->x[lane] = e->getPositionX();
            b->y[lane] = y;
            b->r[lane] = r;
            low = std::min(low, y - r);
            high = std::max(high, y + r);
            leastRadius = std::min(leastRadius, r);
        } else {
            b->x[lane] = NAN;
            b->y[lane] = NAN;
            b->r[lane] = 0.0f;
        }
        if (++lane == kLanes) {
            lane = 0;
            ++b;
        }
    }
    // No craft at all leaves an empty band (infinite bounds), which nothing reaches.
    const bool banded = (n == 0 || (low >= -kBandLimit && high <= kBandLimit)) && leastRadius >= 0.0f;
    out.below = banded ? low - kBandMargin : -INFINITY;
    out.above = banded ? high + kBandMargin : INFINITY;
}

// True when a shot at height y of `radius` surely touches no target (see Targets). The shot lies
// within its rectangle, so within the band's bound; a radius too large to fit it reaches the band
// anyway, and a NaN compares false. Only a negative one must be ruled out.
static_assert(BulletBoundRect.getMinY() >= -kBandLimit && BulletBoundRect.getMaxY() <= kBandLimit);
bool clearOfTargets(const Targets& targets, float y, float radius) {
    return radius >= 0.0f && (y + radius < targets.below || y - radius > targets.above);
}

constexpr size_t kNoTouch = static_cast<size_t>(-1);

// The last of targets [0, end) that a circle at p of `radius` touches, or kNoTouch: strictly
// closer than the sum of the radii (a contact at exactly that distance is no hit), computed as
// touches() does, lane by lane. A call of its own, apart from the hits (which call out), so the
// scan holds the bullet in registers.
[[gnu::noinline]] size_t nextTouch(const TargetBlock* blocks, size_t end, sky::Vec2 p, float radius) {
    const Lanes px = {p.x, p.x, p.x, p.x};
    const Lanes py = {p.y, p.y, p.y, p.y};
    const Lanes rad = {radius, radius, radius, radius};
    while (end > 0) {
        const size_t base = (end - 1) & ~(kLanes - 1);
        const TargetBlock& b = blocks[base / kLanes];
        const Lanes dx = px - load(b.x);
        const Lanes dy = py - load(b.y);
        const Lanes reach = rad + load(b.r);
        const unsigned mask = laneBits(dx * dx + dy * dy < reach * reach) & ((1u << (end - base)) - 1u);
        if (mask) return base + static_cast<size_t>(31 - __builtin_clz(mask));
        end = base;
    }
    return kNoTouch;
}

// Records every bullet that is flagged when the pass ends, in list order, beside the count of
// flags raised by then (see BulletController::ClearDieBullet).
void bulletPass(ControllerManager* manager, float dt, Player* player, bool invulnerable,
                std::vector<BulletController::Flagged>& flagged, uint64_t& raised) {
    flagged.clear();
    const float hitLine = manager->m_HitLineY;
    sky::RefVector<AirCraft>& enemies = EnemyController::enemies;
    sky::RefVector<Bullet>& bullets = BulletController::bullets;
    // A craft that dies may move itself out of `enemies`: its place stays a hole meanwhile.
    sky::RefVector<AirCraft>::Walk walk(enemies);
    static Targets targets;
    gatherTargets(enemies, targets);
    // Flags raised by anything but this pass while it runs (a hurt craft's side effects) show
    // as a count that does not add up, and the clearing then reads the whole list.
    raised = Bullet::flagsRaised();
    auto flag = [&raised](Bullet* bullet) {
        if (!bullet->getNeedDestory()) ++raised;
        bullet->setNeedDestory(true);
    };
    for (size_t b = 0; b < bullets.size(); ++b) {
        Bullet* bullet = bullets.at(b);
        if (!bullet) continue;
        if (bullet->getNeedDestory()) {
            flagged.push_back({b, bullet});
            continue;
        }
        const sky::Vec2 p = bullet->getPosition();
        if (!BulletBoundRect.containsPoint(p)) {
            flag(bullet);
            flagged.push_back({b, bullet});
            continue;
        }
        const sky::Vec2 step = bullet->getVector() * dt;
        if (bullet->getOwner() == Kind_PlayerSide) {
            const float radius = bullet->getRadius();
            // A craft that joined meanwhile is tested too, as the list would have it.
            if (targets.count != enemies.size()) gatherTargets(enemies, targets);
            // A shot clear of every craft is not flagged (it was not at the top), nor scanned.
            if (!clearOfTargets(targets, p.y, radius)) {
                const TargetBlock* first = targets.blocks.data();
                for (size_t i = targets.count; i > 0 && (i = nextTouch(first, i, p, radius)) != kNoTouch;) {
                    AirCraft* enemy = enemies.at(i);
                    if (!enemy) continue;
                    if (enemy->getPositionY() <= hitLine)
                        enemy->hurt(static_cast<float>(bullet->getDamage()));
                    flag(bullet);
                }
                if (bullet->getNeedDestory()) flagged.push_back({b, bullet});
            }
            bullet->setPosition(p + step);
        } else if (touches(p, player->getPosition(), bullet->getRadius() + player->getRadius())) {
            if (!invulnerable) player->hurt(static_cast<float>(bullet->getDamage()));
            flag(bullet);
            flagged.push_back({b, bullet});
        } else {
            bullet->setPosition(p + step);
        }
    }
}

void enemyPass(float dt, Player* player, bool invulnerable) {
    VexData* data = VexData::GetInstance();
    const float flyDistance = data->GetConfigData_Float(Config_FodderStepPerFrame);
    const float ramDamage = data->GetConfigData_Float(Config_RamDamagePerSecond) * dt;
    sky::RefVector<AirCraft>& enemies = EnemyController::enemies;
    // Erasing (here or by a craft moving itself) leaves holes until the walk ends.
    sky::RefVector<AirCraft>::Walk walk(enemies);
    for (int i = static_cast<int>(enemies.size()) - 1; i >= 0; --i) {
        AirCraft* enemy = enemies.at(static_cast<size_t>(i));
        if (!enemy) continue;
        if (!enemy->alive()) {
            EnemyController::erase(i, false);
            continue;
        }
        const int kind = enemy->getType();
        if (kind == Kind_BigDude) {
            static_cast<BigDude*>(enemy)->update(dt, player);
        } else if (kind == Kind_Boss) {
            static_cast<Boss*>(enemy)->update(dt, player);
        } else {
            enemy->move(flyDistance, dt);
        }
        if (kind != Kind_Boss && !EnemyBoundRect.containsPoint(enemy->getPosition())) {
            EnemyController::erase(i, false);
            continue;
        }
        const float extra = data->m_IsChongCi ? 100.0f : 0.0f;
        if (!touches(enemy->getPosition(), player->getPosition(),
                     enemy->getRadius() + player->getRadius() + extra))
            continue;
        if (data->m_IsChongCi) {
            if (!enemy->alive()) continue;
            enemy->hurt(ramDamage);
            // A craft that moved itself elsewhere as it died left a hole, which erase skips.
            if (!enemy->alive()) EnemyController::erase(i, false);
        } else if (!invulnerable) {
            player->hurt(50.0f);
        }
    }
}

struct Collected {
    bool doubleFire = false;
};

void collect(ItemGold* item, Collected& collected) {
    VexData* data = VexData::GetInstance();
    switch (item->getItemType()) {
        case DropGold:
        case DropGlass:
            data->m_CurGold = SaturatingAdd(data->m_CurGold, item->getValue());
            sky::NotificationCenter::getInstance()->postNotification("UpdateMoney");
            break;
        case DropHeDan:
            data->m_PendingHeDan += 1;
            break;
        case DropChongCi:
            data->m_PendingChongCi += 1;
            break;
        case DropXiTieShi:
            data->m_PendingXiTieShi += 1;
            break;
        case DropDoubleAttack:
            collected.doubleFire = true;
            break;
        default:
            break;
    }
    sky::AudioEngine::getInstance()->playEffect("jinbi.mp3", false, 1.0f, 0.0f, 1.0f);
}

// True when the pickup is gone.
bool stepPickup(ItemGold* item, float dt, Player* player, Collected& collected) {
    VexData* data = VexData::GetInstance();
    const sky::Vec2 target = player->getPosition();
    const float dist = item->getPosition().distance(target);
    if (item->getCollectDelay() > 0.0f) {
        item->setCollectDelay(item->getCollectDelay() - dt);
    } else {
        const bool boosted = data->m_XiTieShiTime > 0.0f || data->m_ChongCiTime > 0.0f;
        const bool pulled = dist <= (boosted ? kMagnetRange : kAttractRange);
        const float step = item->getVelocity().calculator(dt);
        const sky::Vec2 at = item->getPosition();
        if (!pulled) {
            item->setPositionY(at.y - step);
        } else {
            const double angle =
                std::atan2(static_cast<double>(target.y) - at.y, static_cast<double>(target.x) - at.x);
            item->setPosition(sky::Vec2{static_cast<float>(at.x + step * std::cos(angle)),
                                        static_cast<float>(at.y + step * std::sin(angle))});
            if (dist < kAttractRange) {
                const float limit = dist * 0.8f / (kAttractRange - kShrinkFloor);
                if (item->getScale() > limit) item->setScale(limit);
            }
        }
    }
    if (item->getCollectDelay() > 0.0f) return false;
    if (item->getPosition().distance(target) < kCollectRange) {
        collect(item, collected);
        return true;
    }
    return !EnemyBoundRect.containsPoint(item->getPosition());
}

void pickupPass(ControllerManager* manager, float dt, Player* player, Collected& collected) {
    sky::RefVector<sky::Node>& items = manager->m_ItemController.m_Items;
    // An "UpdateMoney" observer may change the list: positions hold until the walk ends.
    sky::RefVector<sky::Node>::Walk walk(items);
    for (size_t i = 0; i < items.size(); ++i) {
        sky::Node* node = items.at(i);
        // Nearly every listed node is a plain pickup: known by its type alone, without a search.
        ItemGold* item = !node                               ? nullptr
                         : typeid(*node) == typeid(ItemGold) ? static_cast<ItemGold*>(node)
                                                             : dynamic_cast<ItemGold*>(node);
        if (!item || !stepPickup(item, dt, player, collected)) continue;
        node->removeFromParentAndCleanup(true);
        items.erase(i);
    }
}

void applyPowerUps(ControllerManager* manager, const Collected& collected) {
    VexData* data = VexData::GetInstance();
    if (data->m_PendingHeDan > 0) {
        manager->UseHeDan(true);
        data->m_PendingHeDan = 0;
    }
    if (data->m_PendingChongCi > 0) {
        manager->ChongCi(2.0f);
        data->m_PendingChongCi = 0;
    }
    if (data->m_PendingXiTieShi > 0) {
        manager->XiTieShi(8.0f);
        data->m_PendingXiTieShi = 0;
    }
    if (collected.doubleFire) manager->DoubleAttack();
}

}  // namespace

void GameController::update(float dt, Player* player) {
    VexData* data = VexData::GetInstance();
    if (!player || !player->alive() || data->m_GameState != GameState_Fight) return;
    // Keeps the player through a pass in which it may die and leave the scene.
    sky::RefPtr<Player> keepPlayer(player);

    bool invulnerable = false;
    if (player->getProtectTime() > 0.0f) {
        player->setProtectTime(player->getProtectTime() - dt);
        invulnerable = player->getProtectTime() > 0.0f;
    }

    // Bullets removed during the pass (a sprint ending clears them all) stay alive until its
    // end, and their list is compacted once, when the walk closes.
    sky::RefVector<Bullet>::Walk bulletWalk(BulletController::bullets);

    // The manager lives as long as the process: one look-up serves the frame.
    ControllerManager* manager = ControllerManager::getInstance();
    manager->update(dt, player);
    // The record keeps its storage from frame to frame (taken, so a nested frame makes its own).
    static std::vector<BulletController::Flagged> record;
    std::vector<BulletController::Flagged> flagged;
    flagged.swap(record);
    uint64_t raised = 0;
    bulletPass(manager, dt, player, invulnerable, flagged, raised);
    BulletController::ClearDieBullet(flagged, raised);
    flagged.clear();
    record.swap(flagged);
    enemyPass(dt, player, invulnerable);
    Collected collected;
    pickupPass(manager, dt, player, collected);
    applyPowerUps(manager, collected);
}

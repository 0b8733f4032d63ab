#include "AutoPilot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "AirCraft.h"
#include "Bullet.h"
#include "ConfigIds.h"
#include "CraftKinds.h"
#include "FreeItemLayer.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "ItemGold.h"
#include "MaskingLayer.h"
#include "Player.h"
#include "UseItemLayer.h"
#include "VexData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/TouchInjection.h"
#include "engine/render/MenuItem.h"

namespace {

// The box the player may be dragged in (the plane clamps itself to it).
constexpr float kBoxX = 240.0f;
constexpr float kBoxY = 376.0f;
// Where the bot rests: low on the screen, where shots have the longest way to come.
constexpr float kHomeY = -260.0f;
constexpr float kSafety = 26.0f;
constexpr float kCeilingY = -130.0f;
// How far ahead shots and craft are followed, in seconds.
constexpr float kHorizon = 0.8f;
// The finger is lifted and put down again before it reaches the edge of the design area.
constexpr float kFingerMargin = 60.0f;

// The first node of type T under `node` (depth first) that `accept` takes.
template <class T, class Accept>
T* findNode(sky::Node* node, Accept accept) {
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node); hit && accept(hit)) return hit;
    for (sky::Node* child : node->getChildren())
        if (T* hit = findNode<T>(child, accept)) return hit;
    return nullptr;
}

sky::Scene* runningScene() { return sky::Director::getInstance()->getRunningScene(); }

// The first child of `parent` of type T (the panels the bot answers sit right under a known
// parent, so no walk of the whole tree is needed every frame).
template <class T, class Accept>
T* childOf(sky::Node* parent, Accept accept) {
    if (!parent) return nullptr;
    for (sky::Node* child : parent->getChildren())
        if (auto* hit = dynamic_cast<T*>(child); hit && accept(hit)) return hit;
    return nullptr;
}

// The battle HUD: the gift panel and the item buttons live under it.
sky::Node* battleHud(sky::Scene* scene) {
    sky::Node* root = scene ? scene->getChildByTag(100) : nullptr;
    return root ? root->getChildByTag(998) : nullptr;
}

// Taps the first button under `node` as a player would: where it is drawn.
bool tapButtonIn(sky::Node* node) {
    sky::MenuItem* item = findNode<sky::MenuItem>(node, [](sky::MenuItem* i) { return i->isVisible(); });
    if (!item) return false;
    const sky::Size size = item->getContentSize();
    const sky::Vec2 at = item->convertToWorldSpace(sky::Vec2{size.width * 0.5f, size.height * 0.5f});
    return sky::injectTouch(sky::InjectedTouch::Down, at.x, at.y) &&
           sky::injectTouch(sky::InjectedTouch::Up, at.x, at.y);
}

// How bad the best escape may be before the bot spends an item: an overlap it cannot dodge.
constexpr float kPanicScore = -600.0f;
// Seconds between two items, so one emergency spends one item.
constexpr float kItemCooldown = 1.5f;

struct Threat {
    sky::Vec2 pos;
    sky::Vec2 vel;
    float reach;
    // Worked out once a frame (prepareThreats), for every candidate point.
    float safe = 0.0f;
    float beyond2 = 0.0f;  // safe squared, with the slack closest() allows
    float speed2 = 0.0f;
    // Where the threat can come within `safe` of a point during the frame's longest horizon: a
    // point outside this box is out of its reach, which spares the closest-approach sum.
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
};

// a.distance(b) > limit, without the square root unless the two are near that distance.
[[gnu::always_inline]] inline bool fartherThan(sky::Vec2 a, sky::Vec2 b, float limit) {
    const float d2 = a.distanceSquared(b);
    const float limit2 = limit * limit;
    if (d2 > limit2 * 1.01f) return true;
    if (d2 < limit2 * 0.99f) return false;
    return a.distance(b) > limit;
}

// Closest approach of pos + vel * t (0 <= t <= horizon) to `point`, with the time it happens,
// or -1 when it is certainly no nearer than the threat's `safe` (which spares the square root).
float closest(const Threat& threat, sky::Vec2 point, float horizon, float& when) {
    const sky::Vec2 rel = point - threat.pos;
    float t = 0.0f;
    if (threat.speed2 > 1e-6f)
        t = std::clamp((rel.x * threat.vel.x + rel.y * threat.vel.y) / threat.speed2, 0.0f, horizon);
    when = t;
    const sky::Vec2 nearest = threat.pos + threat.vel * t;
    if (point.distanceSquared(nearest) > threat.beyond2) return -1.0f;
    return point.distance(nearest);
}

void gatherThreats(const Player& player, std::vector<Threat>& out) {
    const sky::Vec2 me = player.getPosition();
    const float myRadius = player.getRadius();
    const float frameRate = 1.0f / static_cast<float>(sky::Director::getInstance()->getAnimationInterval());
    const float perFrame = VexData::GetInstance()->GetConfigData_Float(Config_FodderStepPerFrame);
    for (Bullet* bullet : BulletController::bullets) {
        if (bullet->getOwner() == Kind_PlayerSide || bullet->getNeedDestory()) continue;
        if (fartherThan(bullet->getPosition(), me, 700.0f)) continue;
        out.push_back({bullet->getPosition(), bullet->getVector(), bullet->getRadius() + myRadius});
    }
    for (AirCraft* craft : EnemyController::enemies) {
        if (!craft->alive()) continue;
        if (fartherThan(craft->getPosition(), me, 700.0f)) continue;
        sky::Vec2 vel{};
        const CraftKind* kind = craftKind(craft->getType());
        if (kind && kind->fliesAhead) {
            const float rad = craft->getRotation() * 0.017453292f;
            vel = sky::Vec2{std::sin(rad), std::cos(rad)} * (perFrame * frameRate);
        }
        out.push_back({craft->getPosition(), vel, craft->getRadius() + myRadius});
    }
}

// The box around every point a frame judges.
struct Bounds {
    float minX, maxX, minY, maxY;
    void add(sky::Vec2 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

// Fills in what closest() and danger() reuse, and drops the threats that cannot reach any
// point of `area` within `horizon` (the longest the frame uses). The boxes are widened past
// `safe`, so rounding never drops a threat that would have counted.
void prepareThreats(std::vector<Threat>& threats, float horizon, const Bounds& area) {
    size_t kept = 0;
    for (Threat& threat : threats) {
        threat.safe = threat.reach + kSafety;
        threat.beyond2 = threat.safe * threat.safe * 1.001f;
        threat.speed2 = threat.vel.x * threat.vel.x + threat.vel.y * threat.vel.y;
        const sky::Vec2 end = threat.pos + threat.vel * horizon;
        const float margin = threat.safe * 1.01f + 1.0f;
        threat.minX = std::min(threat.pos.x, end.x) - margin;
        threat.maxX = std::max(threat.pos.x, end.x) + margin;
        threat.minY = std::min(threat.pos.y, end.y) - margin;
        threat.maxY = std::max(threat.pos.y, end.y) + margin;
        if (threat.maxX < area.minX || threat.minX > area.maxX || threat.maxY < area.minY ||
            threat.minY > area.maxY)
            continue;
        threats[kept++] = threat;
    }
    threats.resize(kept);
}

// Adds the threat's danger at each spot i in [first, last) (at xs[i], ys[i], judged
// `horizons[i]` ahead) to `totals[i]`. Called threat by threat, every spot still sums its
// threats in list order.
void addDanger(const Threat& threat, const float* xs, const float* ys, const float* horizons, float* totals,
               size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        const sky::Vec2 point{xs[i], ys[i]};
        if (point.x < threat.minX || point.x > threat.maxX || point.y < threat.minY || point.y > threat.maxY)
            continue;
        float when = 0.0f;
        const float safe = threat.safe;
        const float d = closest(threat, point, horizons[i], when);
        if (d < 0.0f || d >= safe) continue;
        // Sooner and deeper is worse; an actual overlap outweighs any reward.
        const float depth = (safe - d) / safe;
        const float urgency = 1.0f / (0.15f + when);
        totals[i] += depth * urgency * (d < threat.reach ? 400.0f : 60.0f);
    }
}

// What a frame's choice looks at, gathered once: every candidate point is judged against it.
// One is kept and refilled, so a frame allocates nothing once the lists have grown.
struct Field {
    std::vector<Threat> threats;
    std::vector<sky::Vec2> pickups;  // low enough to be worth chasing
    std::vector<sky::Vec2> targets;  // live craft in reach of the guns, lowest first
    std::vector<sky::Vec2> meteors;
    bool warning = false;  // a meteorite lane's band is showing
    float warningX = 0.0f;
    float warningWeight = 0.0f;
    float halfLane = 0.0f;
    float clearance = 0.0f;

    void clear() {
        threats.clear();
        pickups.clear();
        targets.clear();
        meteors.clear();
        warning = false;
        warningX = warningWeight = halfLane = clearance = 0.0f;
    }
    // No warning band and no meteorite: no lane is dangerous anywhere.
    bool quietLanes() const { return clearance == 0.0f || (!warning && meteors.empty()); }
};

void gatherField(const Player& player, Field& field) {
    gatherThreats(player, field.threats);
    ControllerManager* manager = ControllerManager::getInstance();
    for (sky::Node* node : manager->m_ItemController.m_Items)
        if (node->getPositionY() <= kCeilingY + 100.0f)
            field.pickups.push_back(node->getPosition());  // the rest fall to the bot anyway
    const float hitLine = manager->m_HitLineY;
    for (AirCraft* craft : EnemyController::enemies)
        if (craft->alive() && craft->getPositionY() <= hitLine) field.targets.push_back(craft->getPosition());
    // Lowest first (ties in list order), so each point finds the lowest craft above it at once.
    // A few craft: an insertion sort, which keeps ties in order and needs no buffer.
    std::vector<sky::Vec2>& targets = field.targets;
    for (size_t i = 1; i < targets.size(); ++i) {
        const sky::Vec2 craft = targets[i];
        size_t j = i;
        for (; j > 0 && craft.y < targets[j - 1].y; --j) targets[j] = targets[j - 1];
        targets[j] = craft;
    }
    const YunShiController* meteors = manager->m_pYunShiController;
    if (!meteors) return;
    field.halfLane = sky::Director::getInstance()->getVisibleSize().width / 10.0f;
    if (!meteors->m_Drops.empty()) {
        const YunShiDropData& head = meteors->m_Drops.front();
        if (head.m_IsShown && head.m_WarnTime > 0.0f) {
            field.warning = true;
            field.warningX = YunShiController::laneX(head.m_Lane);
            field.warningWeight = 1500.0f / (0.3f + head.m_WarnTime);
        }
    }
    for (sky::Node* meteor : meteors->m_Items) field.meteors.push_back(meteor->getPosition());
    // The meteorite's box against the plane's own (a point for a plane without a content size).
    // Only a lane that can be dangerous needs it: with no band and no meteorite the lanes are
    // quiet whatever the clearance.
    if (field.warning || !field.meteors.empty())
        field.clearance = field.halfLane + player.getBoundingBox().size.width * 0.5f + 24.0f;
}

constexpr int kDirections = 12;
constexpr size_t kCandidates = 1 + 3 * kDirections;
// Per-candidate arrays are padded to a whole number of vectors (the padding is never read back),
// so the loops over them vectorise; spot arrays hold the ways' ends, then their first stretches.
constexpr size_t kWide = 40;
constexpr size_t kSpots = 2 * kWide;
// How far the first stretch of a way goes at most.
constexpr float kStretch = AutoPilot::kMaxSpeed * 0.07f;
// Spots a candidate's way is checked at for meteorite lanes: its end and three along it.
constexpr size_t kAlong = 4;

// c ? a : b without a branch: a float select written so the loops vectorise without giving up
// trapping maths (a comparison is made either way; no arithmetic is made conditional).
inline float pick(bool c, float a, float b) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) |
                                (std::bit_cast<std::uint32_t>(b) & ~mask));
}
// std::clamp(v, lo, hi) spelled out: min(max(v, lo), hi).
inline float clampTo(float v, float lo, float hi) {
    const float low = pick(v < lo, lo, v);
    return pick(hi < low, hi, low);
}

// Meteorite lanes: a lane whose warning band shows, or with a meteorite still above the plane,
// is no place to be. A meteorite kills whatever its box touches, protected or not. Adds to
// `totals[i]` what each lane costs at spot i (alongX[i], alongY[i], i = k * kWide + candidate), lane by
// lane (each spot sums them in order).
void addLaneDanger(const Field& field, const float* alongX, const float* alongY, const float* low,
                   const float* high, float* totals) {
    // A lane whose centre is at least the clearance from [low[n], high[n]] spares the spots of
    // candidate n: dx can only be larger there (rounding keeps the order of differences).
    auto column = [&](float x, float weight, const sky::Vec2* meteor) {
        for (size_t n = 0; n < kCandidates; ++n) {
            if (x - high[n] >= field.clearance || low[n] - x >= field.clearance) continue;
            for (size_t i = n; i < kAlong * kWide; i += kWide) {
                if (meteor && meteor->y + field.halfLane < alongY[i] - 60.0f) continue;  // past
                const float dx = std::fabs(alongX[i] - x);
                if (dx < field.clearance) totals[i] += weight * (1.0f - dx / field.clearance) + weight * 0.5f;
            }
        }
    };
    if (field.warning) column(field.warningX, field.warningWeight, nullptr);
    for (const sky::Vec2& meteor : field.meteors) column(meteor.x, 8000.0f, &meteor);
}

// What pickups within 400 are worth at (x, y), summed in list order.
float pickupsAt(const Field& field, float x, float y) {
    const sky::Vec2 point{x, y};
    float pickups = 0.0f;
    for (const sky::Vec2& pickup : field.pickups) {
        // A pickup counts when d < 400; past fartherThan's slack it surely does not, so only
        // the near ones need the root (and a NaN distance counts nowhere, as before).
        const float d2 = pickup.distanceSquared(point);
        if (!(d2 < 400.0f * 400.0f * 1.01f)) continue;
        const float d = std::sqrt(d2);
        if (d < 400.0f) pickups += 3.0f * (1.0f - d / 400.0f);
    }
    return pickups;
}

// What each candidate (xs[n], ys[n]) is worth before danger, into `out`.
void reward(const Field& field, const float* xs, const float* ys, float* out) {
    std::array<float, kWide> pickups{};
    if (!field.pickups.empty())
        for (size_t n = 0; n < kCandidates; ++n) pickups[n] = pickupsAt(field, xs[n], ys[n]);
    // Line up under the lowest craft in reach of the guns (the first one not below the line
    // y + 120): with every craft's y a number the list is sorted and the first is plain to
    // find; a NaN among them leaves the binary search to say, as before.
    const std::vector<sky::Vec2>& targets = field.targets;
    std::array<float, kWide> aimX{};
    std::array<float, kWide> aimed{};  // 1: a craft to line up under
    if (!targets.empty()) {
        const bool sorted =
            std::none_of(targets.begin(), targets.end(), [](sky::Vec2 t) { return t.y != t.y; });
        if (sorted) {
            // Walked from the top down, the last craft not below the line is the first one.
            for (size_t t = targets.size(); t-- > 0;) {
                const sky::Vec2 craft = targets[t];
                const float inReach = craft.y < 1e9f ? 1.0f : 0.0f;
                for (size_t n = 0; n < kWide; ++n) {
                    const bool above = !(craft.y < ys[n] + 120.0f);
                    aimX[n] = pick(above, craft.x, aimX[n]);
                    aimed[n] = pick(above, inReach, aimed[n]);
                }
            }
        } else {
            for (size_t n = 0; n < kCandidates; ++n) {
                const float line = ys[n] + 120.0f;
                const auto first = std::partition_point(targets.begin(), targets.end(),
                                                        [line](sky::Vec2 craft) { return craft.y < line; });
                if (first != targets.end() && first->y < 1e9f) {
                    aimX[n] = first->x;
                    aimed[n] = 1.0f;
                }
            }
        }
    }
    for (size_t n = 0; n < kWide; ++n) {
        const float x = xs[n], y = ys[n];
        float total = 0.0f;
        total += pick(6.0f < pickups[n], 6.0f, pickups[n]);
        const float under = 1.0f - std::fabs(x - aimX[n]) / 200.0f;
        total = pick(aimed[n] != 0.0f, total + 3.0f * pick(0.0f < under, under, 0.0f), total);
        // Stay low and away from the walls, where there is no room to dodge; heavy craft end their
        // entrance anywhere above y = 0 and would land on a plane up there.
        total -= std::fabs(y - kHomeY) / 250.0f;
        const float high = y - kCeilingY;
        total -= pick(0.0f < high, high, 0.0f) / 25.0f;
        const float wide = std::fabs(x) - 150.0f;
        total -= pick(0.0f < wide, wide, 0.0f) / 30.0f;
        const float low = -330.0f - y;
        total -= pick(0.0f < low, low, 0.0f) / 30.0f;
        out[n] = total;
    }
}

const std::array<sky::Vec2, kDirections>& directions() {
    static const std::array<sky::Vec2, kDirections> out = [] {
        std::array<sky::Vec2, kDirections> dirs{};
        for (int i = 0; i < kDirections; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kDirections;
            dirs[static_cast<size_t>(i)] = sky::Vec2{std::cos(angle), std::sin(angle)};
        }
        return dirs;
    }();
    return out;
}

// The spots come in runs, each with a box that holds every spot of it: a threat whose own box
// misses a run's box reaches none of its spots, and their tests one by one are spared. Runs: the
// still point and the nearest ring, each quarter of the two outer rings, all first stretches.
constexpr size_t kQuarter = kDirections / 4;
constexpr size_t kRings = 4;
constexpr float kRingScale[kRings] = {0.0f, 0.35f, 1.0f, 2.5f};
constexpr size_t kRuns = 1 + 4 + 4 + 1;
constexpr size_t kStretches = kRuns - 1;  // the run of first stretches
// The runs' spots, [kRunFirst[r], kRunLast[r]).
static_assert(kCandidates == 37 && kQuarter == 3, "the runs below follow the rings");
constexpr std::array<size_t, kRuns> kRunFirst = {0, 13, 16, 19, 22, 25, 28, 31, 34, kWide};
constexpr std::array<size_t, kRuns> kRunLast = {13, 16, 19, 22, 25, 28, 31, 34, 37, kWide + kCandidates};
// Box kOuter bounds the whole outer ring; the boxes are padded to whole vectors too.
constexpr size_t kOuter = kRuns;
constexpr size_t kBoxes = 12;
struct Boxes {
    alignas(16) std::array<float, kBoxes> minX{}, maxX{}, minY{}, maxY{};
};

// The smallest and largest x and y of directions [first, first + count), times scale >= 0.
Bounds directionBox(size_t first, size_t count, float scale) {
    const auto& dirs = directions();
    Bounds box{dirs[first].x, dirs[first].x, dirs[first].y, dirs[first].y};
    for (size_t i = first; i < first + count; ++i) box.add(dirs[i]);
    return {box.minX * scale, box.maxX * scale, box.minY * scale, box.maxY * scale};
}

// What the candidates' geometry needs of the look-ahead alone, kept while it stays the same.
struct Rings {
    bool ready = false;
    float reach = 0.0f;
    std::array<float, kWide> offsetX{}, offsetY{};  // direction * (reach * ring), candidate order
    Boxes runOffsets;  // the same, bounded per run of ring spots and for the whole outer ring

    void update(float newReach) {
        if (ready && std::bit_cast<std::uint32_t>(newReach) == std::bit_cast<std::uint32_t>(reach)) return;
        ready = true;
        reach = newReach;
        const auto& dirs = directions();
        size_t count = 0;
        for (float ring : kRingScale) {
            const int n = ring == 0.0f ? 1 : kDirections;
            for (int i = 0; i < n; ++i, ++count) {
                const sky::Vec2 offset = dirs[static_cast<size_t>(i)] * (reach * ring);
                offsetX[count] = offset.x;
                offsetY[count] = offset.y;
            }
        }
        auto set = [this](size_t r, const Bounds& box) {
            runOffsets.minX[r] = box.minX;
            runOffsets.maxX[r] = box.maxX;
            runOffsets.minY[r] = box.minY;
            runOffsets.maxY[r] = box.maxY;
        };
        set(0, directionBox(0, kDirections, reach * kRingScale[1]));
        for (size_t q = 0; q < 4; ++q) {
            set(1 + q, directionBox(q * kQuarter, kQuarter, reach * kRingScale[2]));
            set(5 + q, directionBox(q * kQuarter, kQuarter, reach * kRingScale[3]));
        }
        set(kOuter, directionBox(0, kDirections, reach * kRingScale[3]));
    }
};

bool misses(const Threat& threat, const Boxes& boxes, size_t r) {
    return threat.maxX < boxes.minX[r] || threat.minX > boxes.maxX[r] || threat.maxY < boxes.minY[r] ||
           threat.minY > boxes.maxY[r];
}

}  // namespace

sky::Vec2 AutoPilot::chooseTarget(const Player& player, float lookAhead, sky::Vec2 heading,
                                  float* bestScoreOut) {
    static Field field;
    field.clear();
    gatherField(player, field);
    const sky::Vec2 me = player.getPosition();
    const float reach = kMaxSpeed * lookAhead;
    static Rings rings;
    rings.update(reach);
    // With a plane at a sane place every spot is a plain number, and the runs' boxes (worked out
    // from the rings, not spot by spot) hold them. Otherwise (a NaN or a huge position) every spot
    // is judged on its own against every threat, with the area taken spot by spot, as a NaN spot
    // is never out of a threat's box.
    const bool plain = std::fabs(me.x) < 1e6f && std::fabs(me.y) < 1e6f && reach >= 0.0f && reach < 1e6f;
    // The candidates first: the threats are then trimmed to what can reach any of them. Danger
    // is judged at two spots a candidate: where its way ends (as far ahead as the plane takes
    // to get there) and where the way's first stretch ends, which must be safe too.
    alignas(16) std::array<float, kSpots> spotX, spotY, horizons;
    alignas(16) std::array<float, kWide> wayX, wayY, wayLength;
    for (size_t n = 0; n < kWide; ++n) {
        spotX[n] = clampTo(me.x + rings.offsetX[n], -kBoxX, kBoxX);
        spotY[n] = clampTo(me.y + rings.offsetY[n], -kBoxY, kBoxY);
        wayX[n] = spotX[n] - me.x;
        wayY[n] = spotY[n] - me.y;
        wayLength[n] = wayX[n] * wayX[n] + wayY[n] * wayY[n];
    }
    for (float& length : wayLength) length = std::sqrt(length);
    for (size_t n = 0; n < kWide; ++n) {
        const float length = wayLength[n];
        const float stretch = pick(kStretch < length, kStretch, length);
        const float along = stretch / length;
        horizons[n] = kHorizon + length / kMaxSpeed;
        spotX[kWide + n] = pick(length > 1.0f, me.x + wayX[n] * along, me.x);
        spotY[kWide + n] = pick(length > 1.0f, me.y + wayY[n] * along, me.y);
        horizons[kWide + n] = kHorizon;
    }
    float longest = kHorizon;
    for (size_t n = 0; n < kCandidates; ++n) longest = std::max(longest, horizons[n]);
    Boxes boxes;
    Bounds area{me.x, me.x, me.y, me.y};
    if (plain) {
        // Each box holds every me + offset (clamped to the drag box) for the offsets it bounds:
        // rounding keeps the order of sums, and so does the clamp.
        for (size_t r = 0; r < kBoxes; ++r) {
            boxes.minX[r] = clampTo(me.x + rings.runOffsets.minX[r], -kBoxX, kBoxX);
            boxes.maxX[r] = clampTo(me.x + rings.runOffsets.maxX[r], -kBoxX, kBoxX);
            boxes.minY[r] = clampTo(me.y + rings.runOffsets.minY[r], -kBoxY, kBoxY);
            boxes.maxY[r] = clampTo(me.y + rings.runOffsets.maxY[r], -kBoxY, kBoxY);
        }
        // The still point is in the nearest ring's box already; kept in by hand all the same.
        boxes.minX[0] = std::min(boxes.minX[0], spotX[0]);
        boxes.maxX[0] = std::max(boxes.maxX[0], spotX[0]);
        boxes.minY[0] = std::min(boxes.minY[0], spotY[0]);
        boxes.maxY[0] = std::max(boxes.maxY[0], spotY[0]);
        // A first stretch goes less than 60 from the plane, whichever way it is clamped.
        boxes.minX[kStretches] = me.x - 60.0f;
        boxes.maxX[kStretches] = me.x + 60.0f;
        boxes.minY[kStretches] = me.y - 60.0f;
        boxes.maxY[kStretches] = me.y + 60.0f;
        // The area only trims threats: any box holding every spot judges alike. The outer ring's
        // box holds the inner rings and the still point too.
        area = {std::min(boxes.minX[kOuter], boxes.minX[kStretches]),
                std::max(boxes.maxX[kOuter], boxes.maxX[kStretches]),
                std::min(boxes.minY[kOuter], boxes.minY[kStretches]),
                std::max(boxes.maxY[kOuter], boxes.maxY[kStretches])};
    } else {
        constexpr float kAll = std::numeric_limits<float>::infinity();
        boxes.minX.fill(-kAll);
        boxes.maxX.fill(kAll);
        boxes.minY.fill(-kAll);
        boxes.maxY.fill(kAll);
        for (size_t n = 0; n < kCandidates; ++n) {
            area.add({spotX[n], spotY[n]});
            area.add({spotX[kWide + n], spotY[kWide + n]});
        }
    }
    prepareThreats(field.threats, longest, area);
    alignas(16) std::array<float, kSpots> dangers{};
    for (const Threat& threat : field.threats)
        for (size_t r = 0; r < kRuns; ++r)
            if (!misses(threat, boxes, r))
                addDanger(threat, spotX.data(), spotY.data(), horizons.data(), dangers.data(), kRunFirst[r],
                          kRunLast[r]);
    // No way may cross under a meteorite: the worst of its end and three spots along it.
    alignas(16) std::array<float, kAlong * kWide> lanes{};
    if (!field.quietLanes()) {
        alignas(16) std::array<float, kAlong * kWide> alongX, alongY;
        // Every spot along a way lies within [low, high] in x (rounding moves it well under 1).
        alignas(16) std::array<float, kWide> low, high;
        constexpr float kAll = std::numeric_limits<float>::infinity();
        for (size_t n = 0; n < kWide; ++n) {
            alongX[n] = spotX[n];
            alongY[n] = spotY[n];
            // A quarter, half and three quarters of the way (spelled out, so the loop vectorises).
            alongX[kWide + n] = me.x + wayX[n] * 0.25f;
            alongY[kWide + n] = me.y + wayY[n] * 0.25f;
            alongX[2 * kWide + n] = me.x + wayX[n] * 0.5f;
            alongY[2 * kWide + n] = me.y + wayY[n] * 0.5f;
            alongX[3 * kWide + n] = me.x + wayX[n] * 0.75f;
            alongY[3 * kWide + n] = me.y + wayY[n] * 0.75f;
            low[n] = pick(plain, pick(spotX[n] < me.x, spotX[n], me.x) - 1.0f, -kAll);
            high[n] = pick(plain, pick(me.x < spotX[n], spotX[n], me.x) + 1.0f, kAll);
        }
        addLaneDanger(field, alongX.data(), alongY.data(), low.data(), high.data(), lanes.data());
    }
    alignas(16) std::array<float, kWide> scores;
    reward(field, spotX.data(), spotY.data(), scores.data());
    for (size_t n = 0; n < kWide; ++n) {
        const float length = wayLength[n];
        float score = scores[n] - dangers[n];
        // The worst lane along the way: std::max(lane, next) in order. The tests below are made
        // whole (bitwise on ints rather than && and ||) so the loop has no branch and vectorises.
        const float end = lanes[n];
        float worst = pick(end < lanes[kWide + n], lanes[kWide + n], end);
        worst = pick(worst < lanes[2 * kWide + n], lanes[2 * kWide + n], worst);
        worst = pick(worst < lanes[3 * kWide + n], lanes[3 * kWide + n], worst);
        score -= pick(length > 1.0f, worst, end);
        const bool moved = (int{spotX[kWide + n] != spotX[n]} | int{spotY[kWide + n] != spotY[n]}) != 0;
        score = pick(moved, score - dangers[kWide + n], score);
        // Keeping to the way it was going stops the bot dithering between two escapes.
        const bool onward =
            (int{length > 1.0f} & int{(wayX[n] * heading.x + wayY[n] * heading.y) > 0.85f * length}) != 0;
        score = pick(onward, score + (0.25f * std::fabs(score) + 1.0f), score);
        scores[n] = score;
    }
    sky::Vec2 best = me;
    float bestScore = -1e30f;
    for (size_t n = 0; n < kCandidates; ++n) {
        if (scores[n] > bestScore) {
            bestScore = scores[n];
            best = {spotX[n], spotY[n]};
        }
    }
    if (bestScoreOut) *bestScoreOut = bestScore;
    return best;
}

void AutoPilot::release() {
    if (m_Touching) sky::injectTouch(sky::InjectedTouch::Up, m_Finger.x, m_Finger.y);
    m_Touching = false;
}

void AutoPilot::step(float dt) {
    sky::Scene* scene = runningScene();
    // Most frames no panel exists at all, and the HUD and the scene need no search.
    auto any = [](FreeItemLayer*) { return true; };
    FreeItemLayer* gift = nullptr;
    if (FreeItemLayer::liveCount() > 0) {
        gift = childOf<FreeItemLayer>(battleHud(scene), any);
        if (!gift) gift = childOf<FreeItemLayer>(scene, any);
    }
    if (gift) {
        release();
        tapButtonIn(gift);
        return;
    }
    // After the gift the item-button guide pauses the battle until its hole is tapped.
    if (MaskingLayer* guide =
            MaskingLayer::liveCount() > 0
                ? childOf<MaskingLayer>(scene, [](MaskingLayer* g) { return g->getKind() == 2; })
                : nullptr) {
        release();
        const sky::Rect hole = guide->getTouchArea();
        const sky::Vec2 at{hole.getMidX(), hole.getMidY()};
        sky::injectTouch(sky::InjectedTouch::Down, at.x, at.y);
        sky::injectTouch(sky::InjectedTouch::Up, at.x, at.y);
        return;
    }
    m_ItemCooldown = std::max(0.0f, m_ItemCooldown - dt);
    VexData* data = VexData::GetInstance();
    Player* player = data->m_Player;
    if (!player || !player->alive() || GameLayer::isDie || data->m_GameState != GameState_Fight ||
        !player->getParent()) {
        release();
        return;
    }
    // The fly-in and the sprint's dash move the plane themselves.
    if (player->getNumberOfRunningActions() > 0) return;
    const sky::Size area = sky::Director::getInstance()->getVisibleSize();
    const sky::Vec2 centre{area.width * 0.5f, area.height * 0.5f};
    if (m_Touching && (m_Finger.x < kFingerMargin || m_Finger.x > area.width - kFingerMargin ||
                       m_Finger.y < kFingerMargin || m_Finger.y > area.height - kFingerMargin)) {
        release();
    }
    if (!m_Touching) {
        m_Touching = sky::injectTouch(sky::InjectedTouch::Down, centre.x, centre.y);
        m_Finger = centre;
        if (!m_Touching) return;
    }
    float bestScore = 0.0f;
    const sky::Vec2 target = chooseTarget(*player, 0.12f, m_Heading, &bestScore);
    // Cornered: a nuke clears the shots and the small craft, a sprint makes the plane untouchable.
    if (bestScore < kPanicScore && m_ItemCooldown <= 0.0f && !data->m_IsChongCi) {
        UseItemLayer* button = findNode<UseItemLayer>(battleHud(scene), [](UseItemLayer* b) {
            return (b->getItemType() == ItemHeDan || b->getItemType() == ItemChongCi) &&
                   UseItemLayer::OwnedCount(b->getItemType()) > 0;
        });
        if (button) {
            release();  // one finger: lift it from the plane to press the button
            tapButtonIn(button);
            m_ItemCooldown = kItemCooldown;
            return;
        }
    }
    sky::Vec2 move = target - player->getPosition();
    const float limit = kMaxSpeed * dt;
    const float length = move.length();
    if (length > limit) move = move * (limit / length);
    if (length < 0.5f) {
        m_Heading = {};
        return;
    }
    m_Heading = move * (1.0f / move.length());
    m_Finger += move;
    sky::injectTouch(sky::InjectedTouch::Move, m_Finger.x, m_Finger.y);
}

#include "AutoPilot.h"

#include <algorithm>
#include <array>
#include <cmath>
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
};

// Closest approach of pos + vel * t (0 <= t <= horizon) to `point`, with the time it happens,
// or -1 when it is certainly no nearer than `beyond` (which spares the square root).
float closest(const Threat& threat, sky::Vec2 point, float horizon, float beyond, float& when) {
    const sky::Vec2 rel = point - threat.pos;
    const float speed2 = threat.vel.x * threat.vel.x + threat.vel.y * threat.vel.y;
    float t = 0.0f;
    if (speed2 > 1e-6f) t = std::clamp((rel.x * threat.vel.x + rel.y * threat.vel.y) / speed2, 0.0f, horizon);
    when = t;
    const sky::Vec2 nearest = threat.pos + threat.vel * t;
    if (point.distanceSquared(nearest) > beyond * beyond * 1.001f) return -1.0f;
    return point.distance(nearest);
}

void gatherThreats(const Player& player, std::vector<Threat>& out) {
    const sky::Vec2 me = player.getPosition();
    const float myRadius = player.getRadius();
    const float frameRate = 1.0f / static_cast<float>(sky::Director::getInstance()->getAnimationInterval());
    const float perFrame = VexData::GetInstance()->GetConfigData_Float(Config_FodderStepPerFrame);
    for (Bullet* bullet : BulletController::bullets) {
        if (bullet->getOwner() == Kind_PlayerSide || bullet->getNeedDestory()) continue;
        if (bullet->getPosition().distance(me) > 700.0f) continue;
        out.push_back({bullet->getPosition(), bullet->getVector(), bullet->getRadius() + myRadius});
    }
    for (AirCraft* craft : EnemyController::enemies) {
        if (!craft->alive()) continue;
        if (craft->getPosition().distance(me) > 700.0f) continue;
        sky::Vec2 vel{};
        const CraftKind* kind = craftKind(craft->getType());
        if (kind && kind->fliesAhead) {
            const float rad = craft->getRotation() * 0.017453292f;
            vel = sky::Vec2{std::sin(rad), std::cos(rad)} * (perFrame * frameRate);
        }
        out.push_back({craft->getPosition(), vel, craft->getRadius() + myRadius});
    }
}

float danger(const std::vector<Threat>& threats, sky::Vec2 point, float horizon) {
    float total = 0.0f;
    for (const Threat& threat : threats) {
        float when = 0.0f;
        const float safe = threat.reach + kSafety;
        const float d = closest(threat, point, horizon, safe, when);
        if (d < 0.0f || d >= safe) continue;
        // Sooner and deeper is worse; an actual overlap outweighs any reward.
        const float depth = (safe - d) / safe;
        const float urgency = 1.0f / (0.15f + when);
        total += depth * urgency * (d < threat.reach ? 400.0f : 60.0f);
    }
    return total;
}

// What a frame's choice looks at, gathered once: every candidate point is judged against it.
struct Field {
    std::vector<Threat> threats;
    std::vector<sky::Vec2> pickups;  // low enough to be worth chasing
    std::vector<sky::Vec2> targets;  // live craft in reach of the guns
    std::vector<sky::Vec2> meteors;
    bool warning = false;  // a meteorite lane's band is showing
    float warningX = 0.0f;
    float warningWeight = 0.0f;
    float halfLane = 0.0f;
    float clearance = 0.0f;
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
    const YunShiController* meteors = manager->m_pYunShiController;
    if (!meteors) return;
    field.halfLane = sky::Director::getInstance()->getVisibleSize().width / 10.0f;
    // The meteorite's box against the plane's own (a point for a plane without a content size).
    field.clearance = field.halfLane + player.getBoundingBox().size.width * 0.5f + 24.0f;
    if (!meteors->m_Drops.empty()) {
        const YunShiDropData& head = meteors->m_Drops.front();
        if (head.m_IsShown && head.m_WarnTime > 0.0f) {
            field.warning = true;
            field.warningX = YunShiController::laneX(head.m_Lane);
            field.warningWeight = 1500.0f / (0.3f + head.m_WarnTime);
        }
    }
    for (sky::Node* meteor : meteors->m_Items) field.meteors.push_back(meteor->getPosition());
}

// Meteorite lanes: a lane whose warning band shows, or with a meteorite still above the plane,
// is no place to be. A meteorite kills whatever its box touches, protected or not.
float laneDanger(const Field& field, sky::Vec2 point) {
    if (field.clearance == 0.0f) return 0.0f;
    float total = 0.0f;
    auto column = [&](float x, float weight) {
        const float dx = std::fabs(point.x - x);
        if (dx < field.clearance) total += weight * (1.0f - dx / field.clearance) + weight * 0.5f;
    };
    if (field.warning) column(field.warningX, field.warningWeight);
    for (const sky::Vec2& meteor : field.meteors) {
        if (meteor.y + field.halfLane < point.y - 60.0f) continue;  // already past
        column(meteor.x, 8000.0f);
    }
    return total;
}

float reward(const Field& field, sky::Vec2 point) {
    float total = 0.0f;
    float pickups = 0.0f;
    for (const sky::Vec2& pickup : field.pickups) {
        const float d = pickup.distance(point);
        if (d < 400.0f) pickups += 3.0f * (1.0f - d / 400.0f);
    }
    total += std::min(pickups, 6.0f);
    // Line up under the lowest craft in reach of the guns.
    float best = 1e9f;
    float aimX = 0.0f;
    for (const sky::Vec2& craft : field.targets) {
        if (craft.y < point.y + 120.0f) continue;
        if (craft.y < best) {
            best = craft.y;
            aimX = craft.x;
        }
    }
    if (best < 1e9f) total += 3.0f * std::max(0.0f, 1.0f - std::fabs(point.x - aimX) / 200.0f);
    // Stay low and away from the walls, where there is no room to dodge; heavy craft end their
    // entrance anywhere above y = 0 and would land on a plane up there.
    total -= std::fabs(point.y - kHomeY) / 250.0f;
    total -= std::max(0.0f, point.y - kCeilingY) / 25.0f;
    total -= std::max(0.0f, std::fabs(point.x) - 150.0f) / 30.0f;
    total -= std::max(0.0f, -330.0f - point.y) / 30.0f;
    return total;
}

}  // namespace

sky::Vec2 AutoPilot::chooseTarget(const Player& player, float lookAhead, sky::Vec2 heading,
                                  float* bestScoreOut) {
    Field field;
    gatherField(player, field);
    const std::vector<Threat>& threats = field.threats;
    const sky::Vec2 me = player.getPosition();
    const float reach = kMaxSpeed * lookAhead;
    sky::Vec2 best = me;
    float bestScore = -1e30f;
    constexpr int kDirections = 12;
    static const std::array<sky::Vec2, kDirections> directions = [] {
        std::array<sky::Vec2, kDirections> out{};
        for (int i = 0; i < kDirections; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kDirections;
            out[static_cast<size_t>(i)] = sky::Vec2{std::cos(angle), std::sin(angle)};
        }
        return out;
    }();
    const float rings[] = {0.0f, 0.35f, 1.0f, 2.5f};
    for (float ring : rings) {
        const int count = ring == 0.0f ? 1 : kDirections;
        for (int i = 0; i < count; ++i) {
            sky::Vec2 point = me + directions[static_cast<size_t>(i)] * (reach * ring);
            point.x = std::clamp(point.x, -kBoxX, kBoxX);
            point.y = std::clamp(point.y, -kBoxY, kBoxY);
            // Danger is judged where the plane will be after getting there.
            const float travel = point.distance(me) / kMaxSpeed;
            // The first stretch of the way must be safe too, not only where it ends.
            const sky::Vec2 way = point - me;
            const float wayLength = way.length();
            const float stretch = std::min(wayLength, kMaxSpeed * 0.07f);
            const sky::Vec2 first = wayLength > 1.0f ? me + way * (stretch / wayLength) : me;
            float score = reward(field, point) - danger(threats, point, kHorizon + travel);
            // No way may cross under a meteorite: judge the worst spot along it.
            float lanes = laneDanger(field, point);
            for (int k = 1; k < 4 && wayLength > 1.0f; ++k)
                lanes = std::max(lanes, laneDanger(field, me + way * (static_cast<float>(k) / 4.0f)));
            score -= lanes;
            if (first != point) score -= danger(threats, first, kHorizon);
            // Keeping to the way it was going stops the bot dithering between two escapes.
            if (wayLength > 1.0f && (way.x * heading.x + way.y * heading.y) > 0.85f * wayLength)
                score += 0.25f * std::fabs(score) + 1.0f;
            if (score > bestScore) {
                bestScore = score;
                best = point;
            }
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
    auto any = [](FreeItemLayer*) { return true; };
    FreeItemLayer* gift = childOf<FreeItemLayer>(battleHud(scene), any);
    if (!gift) gift = childOf<FreeItemLayer>(scene, any);
    if (gift) {
        release();
        tapButtonIn(gift);
        return;
    }
    // After the gift the item-button guide pauses the battle until its hole is tapped.
    if (MaskingLayer* guide =
            childOf<MaskingLayer>(scene, [](MaskingLayer* g) { return g->getKind() == 2; })) {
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

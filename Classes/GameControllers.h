#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Vec2.h"
#include "engine/core/Node.h"

class AirCraft;
class Bullet;
class Player;

/// Bullets outside this play-field rectangle are removed (edges count as inside).
inline constexpr sky::Rect BulletBoundRect{sky::Vec2{-380.0f, -436.0f}, sky::Size{760.0f, 1293.0f}};
/// Enemies, pickups and meteorites outside this rectangle are removed (edges inside).
inline constexpr sky::Rect EnemyBoundRect{sky::Vec2{-480.0f, -436.0f}, sky::Size{960.0f, 1493.0f}};

/// The live bullets of both sides. Class-wide state only.
class BulletController {
public:
    /// False for a null layer; otherwise clears the old bullets and adopts `layer`.
    static bool init(sky::Node* layer);
    static void reset();
    /// Removes every bullet from the scene (its actions and timers stop) and empties the list.
    static void clear();
    /// Kind 0 makes a PlayerBullet, kind 2 an enemy Bullet; anything else, or no layer,
    /// makes nothing and returns null.
    static Bullet* spawnBullet(int kind, sky::Vec2 position, sky::Vec2 velocity);
    /// Destroys every bullet flagged by setNeedDestory(true).
    static void ClearDieBullet();
    /// The same, told where the flagged bullets stand: `flagged` gives (position, bullet) in list
    /// order for every bullet flagged when Bullet::flagsRaised() was `raised`. A flag raised
    /// since (or a list that moved) makes it read the whole list, as ClearDieBullet() does.
    struct Flagged {
        size_t index;
        Bullet* bullet;
    };
    static void ClearDieBullet(const std::vector<Flagged>& flagged, uint64_t raised);

    static sky::Node* _bulletLayer;
    static sky::RefVector<Bullet>& bullets;
};

/// The live enemies, the craft flying their entrance, and the pools that recycle craft
/// for the life of the process. Class-wide state only; the lists are never destroyed, so
/// pooled craft stay reachable until the process ends.
class EnemyController {
public:
    static bool init(sky::Node* layer);
    static void reset();
    /// Every live enemy back to its pool; entering craft stay listed.
    static void clear();
    /// A craft of kind 5..8 from its pool, or a new one holding a reference never given back.
    static AirCraft* createOrGet(int kind);
    /// A live enemy, listed, added to the layer and reset. Null (one error line, nothing
    /// added) without a layer or for another kind.
    static AirCraft* spawnEnemy(int kind);
    /// The same for an entering craft: listed in showCaseEnemies and not reset.
    static AirCraft* showCaseEnemy(int kind);
    /// Recycles enemies[index] into its pool; an index out of range does nothing.
    static void erase(int index, bool showCase);
    /// Recycles every craft still listed as entering (left over from an earlier battle).
    static void recycleShowCase();

    static sky::Node* _enemyLayer;
    static sky::RefVector<AirCraft>& enemies;
    static sky::RefVector<AirCraft>& showCaseEnemies;
    static sky::RefVector<AirCraft>& _fodderPool;
    static sky::RefVector<AirCraft>& _fodderLPool;
    static sky::RefVector<AirCraft>& _bigDudePool;
    static sky::RefVector<AirCraft>& _bossPool;
    /// Every craft ever made, holding the reference that keeps a craft for the life of the
    /// process (a dead boss leaves every other list for good).
    static sky::RefVector<AirCraft>& _everyCraft;

private:
    static AirCraft* place(int kind, sky::RefVector<AirCraft>& list, const char* function, int line);
};

/// A list of managed nodes (the dropped pickups) under one parent layer.
class BaseController {
public:
    virtual ~BaseController() = default;

    bool init(sky::Node* layer);
    void reset();
    /// Removes every managed node from the scene and empties the list.
    virtual void clear();
    /// Removes the listed nodes that left EnemyBoundRect. Inline, as the battle calls it every
    /// frame and most frames no node has left: a plain scan finds that without a walk, which
    /// would find nothing to settle (erased nodes wait only inside one).
    virtual void update(float /*dt*/, Player* /*player*/) {
        for (sky::Node* node : m_Items)
            if (!EnemyBoundRect.containsPoint(node->getPosition())) return removeLeaving();
    }
    bool AddItem(sky::Node* node);

    sky::RefVector<sky::Node> m_Items;
    sky::Node* m_Layer = nullptr;

private:
    /// update()'s work once a node has left.
    [[gnu::noinline]] void removeLeaving();
};

/// One scheduled meteorite: its warning, then its launch, then the pause before the next.
struct YunShiDropData {
    int m_Lane = 0;
    float m_WarnTime = 0.0f;
    float m_WaitTime = 0.0f;
    bool m_IsShown = false;
    sky::Node* m_WarnSprite = nullptr;  // owned by the scene graph
};

/// The meteorites in flight (m_Items) and the schedule of the pattern being played.
class YunShiController : public BaseController {
public:
    /// Every meteorite removed and the schedule emptied; bands already shown blink on.
    void clear() override;
    void update(float dt, Player* player) override;
    /// Replaces the schedule with pattern `row` of "meteorite.json"; a missing pattern
    /// leaves it empty (one log line).
    void CreatYunShi(int row);
    /// Number of patterns in "meteorite.json" (0 when it is no array).
    static int patternCount();
    /// x of lane 0..4 on the play field.
    static float laneX(int lane);
    /// The hit box of a meteorite: its w x w square centred where its picture is drawn.
    static sky::Rect hitBox(const sky::Node* meteorite);

    std::vector<YunShiDropData> m_Drops;

private:
    /// Moves the meteorites down; true when one hit the player (the frame's work ends there).
    bool fallAndHit(float dt, Player* player);
    void showWarning(YunShiDropData& drop);
    void launch(const YunShiDropData& drop);
};

/// The pickup and meteorite controllers, the power-ups and the battle's effect utilities.
class ControllerManager : public sky::Ref {
public:
    /// Inline: the battle asks for it about four times a frame.
    static ControllerManager* getInstance() { return m_Ins ? m_Ins : create(); }

    ~ControllerManager() override;

    bool init(sky::Node* layer);
    void reset();
    void GameEnd();
    void update(float dt, Player* player);

    bool UseHeDan(bool showNotice);
    bool ChongCi(float seconds);
    bool ChongCiEnd();
    bool XiTieShi(float seconds);
    bool XiTieShiEnd();
    bool DoubleAttack();
    void ReLive();

    /// A one-shot armature at the craft, removed 0.3 s later; null without a battle layer.
    sky::Node* AddArmtureOnAir(const AirCraft* craft, const char* name);
    bool AddNoticeOnAir(const AirCraft* craft, const char* frameName, bool flag);
    void DelayClearMe(sky::Node* node, float seconds);
    void ClearItem(sky::Node* node);

    float m_HitLineY = 0.0f;
    BaseController m_ItemController;
    YunShiController* m_pYunShiController = nullptr;
    sky::Node* m_pLayer = nullptr;

private:
    ControllerManager();
    static ControllerManager* create();
    static ControllerManager* m_Ins;
};

#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"

class FightLayer;
class Player;

/// The play field: parent of every battle object, origin at the screen centre.
class GameLayer : public sky::Layer {
public:
    static GameLayer* create(FightLayer* hud);

    ~GameLayer() override;
    bool init() override;
    /// Leaving the scene, by any path, ends the battle run on this layer.
    void onExit() override;
    void cleanup() override;
    /// The player has flown in: control, meteorites and a start sprint begin.
    void schedulePlayer();
    void update(float dt) override;
    /// The wave director, every 0.3 s.
    void gameMaster(float dt);
    /// A meteorite pattern, every 10 s.
    void CreatYunShi(float dt);
    void BossDie(sky::Ref* sender);
    /// The first-battle gift panel over the HUD; the engine pauses until it is confirmed.
    void ShowFreeItemLayer(sky::Ref* sender = nullptr);
    /// The gift's confirm: one nuke and one sprint item, the engine resumed, the HUD redrawn.
    void SendItemSuccess(sky::Ref* sender);

    Player* getBattlePlayer() const { return m_BattlePlayer; }
    bool isBossComing() const { return m_IsBossComing; }
    float getBossComingTime() const { return m_BossComingTime; }

    /// The player is down: the director and the frame pass idle.
    /// The heavy craft's start side 0..3 for a draw r in [0, 1).
    static int heavyStartSide(double r);

    static bool isDie;
    /// The battle's HUD (null between battles); set by Battle alone.
    static FightLayer* const& m_FightLayer;

private:
    FightLayer* m_Hud = nullptr;  // owned by the scene graph

    void launchFormation();
    void launchLeaderFormation();
    void launchCrossingFormation();
    void launchBigDude();
    void launchBoss();

    Player* m_BattlePlayer = nullptr;  // owned by the scene graph
    bool m_IsBossComing = false;
    float m_BossComingTime = 8.0f;
};

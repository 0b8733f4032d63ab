#pragma once

#include "engine/Sky.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

/// The battle HUD. Stand-in: score, gold and distance labels and the boss bar.
class FightLayer : public sky::Layer {
public:
    static FightLayer* create() { return sky::createObject<FightLayer>(); }

    bool init() override;
    void update(float dt) override;
    void UpdateScore(sky::Ref* sender);
    void UpdateMoney(sky::Ref* sender);
    /// Shows the bar only for a boss with a positive maximum.
    void UpdateBossHP();
    void updateItemUI();
    /// Stops observing "UpdateScore" and "UpdateMoney".
    void stopObserving();

    /// The boss bar's percentage for `hp` of `hpMax`, or -1 when the bar stays hidden.
    static int BossHpPercent(int hp, int hpMax);

private:
    sky::LabelAtlas* m_GoldLabel = nullptr;
    sky::LabelAtlas* m_ScoreLabel = nullptr;
    sky::LabelAtlas* m_DistanceLabel = nullptr;
    sky::Sprite* m_BossHpBg = nullptr;
    sky::ProgressTimer* m_BossHpBar = nullptr;
};

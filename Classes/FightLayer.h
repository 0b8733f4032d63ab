#pragma once

#include "UseItemLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Layer.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

/// The battle HUD: gold, score and distance, the boss bar, the pause button and the item
/// buttons. It keeps no state of its own and shows VexData's values again every frame.
class FightLayer : public sky::Layer {
public:
    static FightLayer* create() { return sky::createObject<FightLayer>(); }

    ~FightLayer() override;
    bool init() override;
    void update(float dt) override;
    void UpdateScore(sky::Ref* sender);
    void UpdateMoney(sky::Ref* sender);
    /// Shows the bar only for a registered boss with a positive maximum.
    void UpdateBossHP();
    /// Refreshes the counts of the three item buttons.
    void updateItemUI();
    /// Pauses the battle under the pause panel, added to the HUD's parent.
    void pauseCallback(sky::Ref* sender);
    /// Stops observing "UpdateScore" and "UpdateMoney".
    void stopObserving();

    /// The boss bar's percentage for `hp` of `hpMax`, or -1 when the bar stays hidden.
    static int BossHpPercent(int hp, int hpMax);

    sky::LabelAtlas* getGoldLabel() const { return m_GoldLabel; }
    sky::LabelAtlas* getScoreLabel() const { return m_ScoreLabel; }
    sky::LabelAtlas* getDistanceLabel() const { return m_DistanceLabel; }
    sky::MenuItem* getPauseItem() const { return m_PauseItem; }
    UseItemLayer* getItemLayer(UseItemType type) const;
    sky::Sprite* getBossHpBg() const { return m_BossHpBg; }
    sky::ProgressTimer* getBossHpBar() const { return m_BossHpBar; }

private:
    void buildBossBar(sky::Vec2 origin, sky::Size size);
    void showBossHP(const VexData& data);
    void showItemCounts(const VexData& data);

    // Children of the layer, not owned.
    sky::LabelAtlas* m_GoldLabel = nullptr;
    sky::LabelAtlas* m_ScoreLabel = nullptr;
    sky::LabelAtlas* m_DistanceLabel = nullptr;
    sky::MenuItem* m_PauseItem = nullptr;
    UseItemLayer* m_ItemLayers[3] = {};
    sky::Sprite* m_BossHpBg = nullptr;
    sky::ProgressTimer* m_BossHpBar = nullptr;
};

#pragma once

#include "BGLayerItem.h"
#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

/// The endless scenery: two tiles scrolling down, the lower one recycled on top once it has
/// left the screen. Every 30 s a new random theme is picked for tiles coming back on top.
class BackGroundLayer : public sky::Node {
public:
    static BackGroundLayer* create() { return sky::createObject<BackGroundLayer>(); }

    bool init() override;
    void update(float dt) override;
    /// Gives both tiles `type` now; the theme of recycled tiles stays as it was.
    void SetBackGroundType(EBackGroudType type);
    /// The theme tiles take when they next come back on top.
    void TurnBackGrondType(EBackGroudType type);

    EBackGroudType getBackGroundType() const { return m_BackGroundType; }
    EBackGroudType getNextType() const { return m_NextType; }
    float getTurnTime() const { return m_TurnTime; }
    float getMoveSpeed() const { return m_MoveSpeed; }
    BGLayerItem* getBottomItem() const { return m_pBottomItem; }
    BGLayerItem* getTopItem() const { return m_pTopItem; }

private:
    EBackGroudType m_BackGroundType = BGTypeGround;
    sky::Size m_VisibleSize{};
    float m_MoveSpeed = 160.0f;
    BGLayerItem* m_pBottomItem = nullptr;  // children, not owned
    BGLayerItem* m_pTopItem = nullptr;
    EBackGroudType m_NextType = BGTypeGround;
    float m_TurnTime = 30.0f;
};

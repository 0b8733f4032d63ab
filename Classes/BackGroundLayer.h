#pragma once

#include "engine/Sky.h"
#include "engine/render/Sprite.h"

enum EBackGroudType : int {
    BGTypeGround = 0,
    BGTypeIsland = 1,
    BGTypeFactory = 2,
};

/// Two ground tiles scrolling down and trading places. Stand-in: ground only, no land or clouds.
class BackGroundLayer : public sky::Node {
public:
    static BackGroundLayer* create() { return sky::createObject<BackGroundLayer>(); }

    bool init() override;
    void update(float dt) override;
    void SetBackGroundType(EBackGroudType type);
    void TurnBackGrondType(EBackGroudType type);

    EBackGroudType getBackGroundType() const { return m_BackGroundType; }

private:
    EBackGroudType m_BackGroundType = BGTypeGround;
    EBackGroudType m_NextType = BGTypeGround;
    sky::Size m_VisibleSize{};
    float m_MoveSpeed = 160.0f;
    float m_TurnTime = 30.0f;
    sky::Sprite* m_pBottomItem = nullptr;
    sky::Sprite* m_pTopItem = nullptr;
};

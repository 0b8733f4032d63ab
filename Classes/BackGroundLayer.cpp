#include "BackGroundLayer.h"

#include "BaseDef.h"
#include "GameLayer.h"
#include "VexData.h"
#include "engine/render/TextureCache.h"

namespace {
const char* const kGroundFile = "beijing/CJ_di.jpg";
}

bool BackGroundLayer::init() {
    if (!sky::Node::init()) return false;
    m_TurnTime = 30.0f;
    // Headless runs without a renderer have no texture cache.
    if (sky::TextureCache* cache = sky::Director::getInstance()->getTextureCache()) cache->addImage(kGroundFile);
    m_MoveSpeed = 160.0f;
    m_VisibleSize = sky::Director::getInstance()->getVisibleSize();
    m_BackGroundType = BGTypeGround;
    m_NextType = m_BackGroundType;

    m_pBottomItem = sky::Sprite::create(kGroundFile);
    m_pTopItem = sky::Sprite::create(kGroundFile);
    if (!m_pBottomItem || !m_pTopItem) return false;
    for (sky::Sprite* tile : {m_pBottomItem, m_pTopItem}) {
        tile->setAnchorPoint(sky::Vec2{0.5f, 0.0f});
        tile->setPosition(sky::Vec2{m_VisibleSize.width / 2.0f, 0.0f});
        addChild(tile, 0);
    }
    SetBackGroundType(BGTypeGround);
    scheduleUpdate();
    return true;
}

void BackGroundLayer::SetBackGroundType(EBackGroudType type) {
    // The land and cloud layers of each theme come with the full background.
    m_BackGroundType = type;
}

void BackGroundLayer::TurnBackGrondType(EBackGroudType type) {
    m_NextType = type;
}

void BackGroundLayer::update(float dt) {
    if (GameLayer::isDie) return;
    float speed = m_MoveSpeed;
    if (VexData::GetInstance()->m_IsChongCi) {
        m_TurnTime -= 5.0f * dt;
        speed *= 5.0f;
    } else {
        m_TurnTime -= dt;
    }
    if (m_TurnTime <= 0.0f) {
        TurnBackGrondType(static_cast<EBackGroudType>(GetRandValue<int>(3)));
        m_TurnTime = 30.0f;
    }
    const float height = m_pBottomItem->getContentSize().height;
    m_pBottomItem->setPositionY(m_pBottomItem->getPositionY() - speed * dt);
    m_pTopItem->setPositionY(m_pBottomItem->getPositionY() + height);
    if (m_pBottomItem->getPositionY() <= 10.0f - height) std::swap(m_pBottomItem, m_pTopItem);
}

/*
 * Scrolls the scenery with two tiles that take turns being the lower one. Each update moves the
 * lower tile, sets the other on its top edge, and swaps the two pointers when the lower one is
 * nearly gone. A new theme waits in m_NextType until a tile is recycled, so the timed change does
 * not alter the upper tile in view.
 */
#include "BackGroundLayer.h"

#include <utility>

#include "BaseDef.h"
#include "GameLayer.h"
#include "VexData.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

const char* const kAtlas = "beijing/ScenePacker.plist";
const char* const kAtlasTexture = "beijing/ScenePacker.png";
const char* const kGroundFile = "beijing/CJ_di.jpg";
constexpr float kTurnSeconds = 30.0f;
constexpr float kSprintFactor = 5.0f;

}  // namespace

bool BackGroundLayer::init() {
    if (!sky::Node::init()) return false;
    m_TurnTime = kTurnSeconds;

    // A missing atlas was logged by the cache; tiles then show ground only.
    sky::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas, kAtlasTexture);
    // Headless runs without a renderer have no texture cache.
    if (sky::TextureCache* cache = sky::Director::getInstance()->getTextureCache())
        cache->addImage(kGroundFile);

    m_MoveSpeed = 160.0f;
    m_VisibleSize = sky::Director::getInstance()->getVisibleSize();
    m_BackGroundType = BGTypeGround;
    m_NextType = m_BackGroundType;

    m_pBottomItem = BGLayerItem::create();
    m_pTopItem = BGLayerItem::create();
    if (!m_pBottomItem || !m_pTopItem) return false;
    m_pBottomItem->setPosition(sky::Vec2{m_VisibleSize.width / 2.0f, 0.0f});
    addChild(m_pBottomItem, 0);
    m_pTopItem->setAnchorPoint(sky::Vec2{0.5f, 0.0f});
    // Both tiles start at the same height; the first update that scrolls lifts this one onto the
    // other.
    m_pTopItem->setPosition(sky::Vec2{m_VisibleSize.width / 2.0f, 0.0f});
    addChild(m_pTopItem, 0);

    SetBackGroundType(BGTypeGround);
    scheduleUpdate();
    return true;
}

void BackGroundLayer::SetBackGroundType(EBackGroudType type) {
    m_BackGroundType = type;
    m_pBottomItem->ChangeType(type);
    m_pTopItem->ChangeType(type);
}

void BackGroundLayer::TurnBackGrondType(EBackGroudType type) { m_NextType = type; }

void BackGroundLayer::update(float dt) {
    VexData* data = VexData::GetInstance();
    // The scenery stands still while the battle's plane is down; the menu's keeps scrolling
    // although the flag outlives a lost battle.
    if (GameLayer::isDie && data->m_GameState != GameState_Menu) return;

    float speed = m_MoveSpeed;
    if (data->m_IsChongCi) {
        // A sprint speeds up the theme timer along with the scrolling, so 30 seconds pass in 6 and
        // the speed goes from 160 to 800.
        m_TurnTime -= kSprintFactor * dt;
        speed *= kSprintFactor;
    } else {
        m_TurnTime -= dt;
    }
    if (m_TurnTime <= 0.0f) {
        // The draw gives 0 to 2, which are exactly the enum's values, and may pick the current
        // theme again.
        TurnBackGrondType(static_cast<EBackGroudType>(GetRandValue<int>(3)));
        m_TurnTime = kTurnSeconds;
    }

    const float height = m_pBottomItem->getContentSize().height;
    m_pBottomItem->setPositionY(m_pBottomItem->getPositionY() - speed * dt);
    // Derived from the lower tile instead of moved by its own step, so rounding cannot open a gap
    // between them.
    m_pTopItem->setPositionY(m_pBottomItem->getPositionY() + height);
    // With tiles 800 high this is reached at y = -790. The recycled tile keeps that position until
    // the next update places it on top.
    if (m_pBottomItem->getPositionY() <= 10.0f - height) {
        if (m_pBottomItem->getType() != m_NextType) m_pBottomItem->ChangeType(m_NextType);
        m_pBottomItem->ResetItem();
        std::swap(m_pBottomItem, m_pTopItem);
    }
}

/*
 * Builds a tutorial overlay for one of five guide steps and carries out the step itself when its
 * hole is touched. The kind picks a row of kSteps for the pointer movement and the hole's half
 * size, while centreFor supplies the middle. The same centre and half sizes feed both the stencil
 * and getTouchArea, so the visible hole and the active area agree. Touches pass from onTouchBegan
 * to act, which replaces the parent screen, closes the overlay or starts a battle.
 */
#include "MaskingLayer.h"

#include <new>

#include "GameLayer.h"
#include "GameOverLayer.h"
#include "HelloWorld.h"
#include "ShopLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/Armature.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"

namespace {

// Sizes are measured from the centre, so the hole is twice as large: 240 by 30 here opens 480 by
// 60.
struct Step {
    const char* movement;
    int halfWidth;
    int halfHeight;
};

// Indexed by kind; the centres depend on the visible size (see centreFor).
constexpr Step kSteps[] = {
    {"KaiShiYouXi", 240, 30},  // menu start prompt
    {"Kaishi", 200, 60},       // settlement restart
    {"DaoJu", 40, 40},         // middle HUD item button
    {"GouMai", 230, 80},       // shop details panel with the buy button
    {"Kaishi", 200, 60},       // shop restart
};
// Follows the table's length, so init accepts a new row at once; that row also needs its own case
// in act, and one in centreFor unless the default centre suits it.
constexpr int kKinds = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);

// Kinds 1 and 4, the two restart steps, share the default centre.
sky::Vec2 centreFor(int kind, sky::Size visible) {
    switch (kind) {
        case 0:
            return {visible.width / 2, 250};
        case 2:
            return {160, 50};
        case 3:
            return {visible.width / 2 + 60, visible.height - 220};
        default:
            return {visible.width / 2, 130};
    }
}

// Puts a new shop where `screen` was, as the guide's own way on (no press pulse, no music change).
void replaceByShop(sky::Node* screen) {
    sky::Node* parent = screen ? screen->getParent() : nullptr;
    if (!parent) {
        SKY_ERROR_LINE();
        return;
    }
    // Leaving early must not lose the battle's gold and records.
    if (auto* settlement = dynamic_cast<GameOverLayer*>(screen)) settlement->ShowScore();
    // Created before the old screen is removed, so a failure here leaves that screen in place.
    ShopLayer* shop = ShopLayer::create();
    if (!shop) {
        SKY_ERROR_LINE();
        return;
    }
    parent->removeChild(screen, true);
    parent->addChild(shop);
}

}  // namespace

MaskingLayer* MaskingLayer::create(int kind) {
    // The kind must be set before init runs, because init selects its table row by it.
    return sky::createObjectPrepared<MaskingLayer>([kind](MaskingLayer& layer) { layer.m_Kind = kind; });
}

bool MaskingLayer::init() {
    if (!sky::Layer::init()) return false;
    if (m_Kind < 0 || m_Kind >= kKinds) {
        SKY_LOGE("no guide step of kind %d", m_Kind);
        return false;
    }
    const Step& step = kSteps[m_Kind];

    sky::ClippingNode* clip = sky::ClippingNode::create();
    if (!clip) return false;
    // Inverted, the clip draws the veil everywhere except inside the stencil shape.
    clip->setInverted(true);
    addChild(clip);
    if (sky::LayerColor* veil = sky::LayerColor::create(sky::Color4B{0, 0, 0, 110})) clip->addChild(veil);

    sky::Armature* pointer = sky::Armature::create("Ef_YinDao");
    m_HalfWidth = step.halfWidth;
    m_HalfHeight = step.halfHeight;
    pointer->getAnimation()->play(step.movement);
    addChild(pointer);

    const float hw = static_cast<float>(m_HalfWidth);
    const float hh = static_cast<float>(m_HalfHeight);
    sky::DrawNode* shape = sky::DrawNode::create();
    // The rectangle is drawn around the origin and then moved by setPosition; kind 2 gives corners
    // at plus and minus 40, centred on (160, 50).
    const sky::Vec2 corners[] = {{-hw, hh}, {-hw, -hh}, {hw, -hh}, {hw, hh}};
    const sky::Color4F red{1, 0, 0, 1};
    shape->drawPolygon(corners, 4, red, 0, red);

    m_Centre = centreFor(m_Kind, sky::Director::getInstance()->getVisibleSize());
    shape->setPosition(m_Centre);
    pointer->setPosition(m_Centre);
    clip->setStencil(shape);

    sky::EventListenerTouchOneByOne* listener = sky::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](sky::Touch* t, sky::Event* e) { return onTouchBegan(t, e); };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

sky::Rect MaskingLayer::getTouchArea() const {
    // Converts centre and half sizes to a lower left corner and full size: kind 2 gives x 120 to
    // 200 and y 10 to 90.
    return sky::Rect{m_Centre.x - static_cast<float>(m_HalfWidth),
                     m_Centre.y - static_cast<float>(m_HalfHeight), 2.0f * static_cast<float>(m_HalfWidth),
                     2.0f * static_cast<float>(m_HalfHeight)};
}

bool MaskingLayer::onTouchBegan(sky::Touch* touch, sky::Event* /*event*/) {
    const sky::Vec2 at = touch->getLocation();
    if (!m_Done && getTouchArea().containsPoint(at)) {
        SKY_LOG("sprite began... x = %f, y = %f", at.x, at.y);
        act();
    }
    // Claimed even outside the hole or after the step is done, so the swallowing listener keeps
    // the touch from whatever lies beneath.
    return true;
}

void MaskingLayer::act() {
    // Kinds 0 and 1 take this overlay away with its parent.
    sky::RefPtr<MaskingLayer> keep(this);
    sky::Director* director = sky::Director::getInstance();
    switch (m_Kind) {
        case 0:
        case 1:
            m_Done = true;
            replaceByShop(getParent());
            break;
        case 2:
            m_Done = true;
            // The director has to run again before play goes on, since this step closes the
            // overlay without changing the scene.
            director->resume();
            removeFromParentAndCleanup(true);
            break;
        case 3:
            m_Done = true;
            removeFromParentAndCleanup(true);
            break;
        case 4: {
            sky::Scene* battle = HelloWorld::createScene();
            if (!battle) {
                SKY_ERROR_LINE();
                return;
            }
            // Set only once the battle exists, so after a failed creation another tap can try
            // again.
            m_Done = true;
            // The flag is static and outlives the old battle; left true, it would stop the new
            // player from firing and being dragged.
            GameLayer::isDie = false;
            director->replaceScene(battle);
            break;
        }
        default:
            break;
    }
}

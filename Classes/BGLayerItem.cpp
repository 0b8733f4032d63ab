/*
 * Builds a scenery tile as three stacked layers: ground picture, land sprites, clouds. The cloud
 * sprites are made once in init, while ChangeType replaces the land sprites to suit the theme and
 * then calls ResetItem. ResetItem adds and removes nothing; it only gives the existing sprites new
 * frames, places and visibility. The random choices come from the game's one shared generator, so
 * the number and order of draws here affect what later callers get.
 */
#include "BGLayerItem.h"

#include <charconv>
#include <string>
#include <string_view>

#include "BaseDef.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

const char* const kGroundFile = "beijing/CJ_di.jpg";
constexpr int kIslandCount = 4;
constexpr int kFactoryCount = 2;
constexpr int kCloudCount = 2;

// A fresh draw from the game's generator as a fraction 0 up to 1.
float unitDraw() { return static_cast<float>(GetRandValue<double>(1.0)); }

// `prefix`, n in decimal and ".png": the tiles' frame names, without a format to parse.
std::string frameName(std::string_view prefix, int n) {
    // Twelve characters hold the longest 32-bit int, "-2147483648" with 11. to_chars writes no
    // terminating zero, so the text is appended by its length.
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string name(prefix);
    name.append(digits, static_cast<size_t>(end - digits)).append(".png");
    return name;
}

// Shows the atlas frame `name`; a frame missing from the atlas leaves the sprite empty and hidden
// (the background reported the missing atlas once).
sky::Size showFrame(sky::Sprite* sprite, const std::string& name) {
    sky::SpriteFrame* frame = sky::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // The zero size returned here is how the layout methods learn that there is no picture;
        // they test the width before showing the sprite again.
        sprite->setVisible(false);
        return sky::Size{};
    }
    sprite->setSpriteFrame(frame);
    return sprite->getContentSize();
}

}  // namespace

bool BGLayerItem::init() {
    if (!sky::Node::init()) return false;
    m_Type = BGTypeGround;

    m_pGround = sky::Sprite::create(kGroundFile);
    m_pGround->setAnchorPoint(sky::Vec2{0.0f, 0.0f});
    m_pGround->setPosition(sky::Vec2{0.0f, 0.0f});
    addChild(m_pGround, 0);

    m_pCloudNode = sky::Node::create();
    m_pLandNode = sky::Node::create();
    if (!m_pCloudNode || !m_pLandNode) return false;
    m_pCloudNode->setAnchorPoint(sky::Vec2{0.0f, 0.0f});
    m_pLandNode->setAnchorPoint(sky::Vec2{0.0f, 0.0f});
    // The z-orders 0, 1 and 2 fix the stacking, so clouds pass over land although they are added
    // first.
    addChild(m_pCloudNode, 2);
    addChild(m_pLandNode, 1);

    setContentSize(m_pGround->getContentSize());
    setAnchorPoint(sky::Vec2{0.5f, 0.0f});

    addEmptySprites(m_pCloudNode, kCloudCount);
    return true;
}

void BGLayerItem::addEmptySprites(sky::Node* parent, int count) {
    parent->removeAllChildren();
    for (int i = 0; i < count; ++i) {
        sky::Sprite* sprite = sky::Sprite::create();
        // With the anchor in the lower left corner, the positions worked out by the layout methods
        // are the picture's lower left corner.
        sprite->setAnchorPoint(sky::Vec2{0.0f, 0.0f});
        parent->addChild(sprite);
    }
}

void BGLayerItem::ChangeType(EBackGroudType type) {
    m_Type = type;
    switch (type) {
        case BGTypeGround:
            m_pLandNode->removeAllChildren();
            break;
        case BGTypeIsland:
            addEmptySprites(m_pLandNode, kIslandCount);
            break;
        case BGTypeFactory:
            addEmptySprites(m_pLandNode, kFactoryCount);
            break;
    }
    // New land sprites have no picture until this call gives them one.
    ResetItem();
}

// Land is laid out before clouds, and the draws do not depend on whether a frame was found. Four
// islands take 4 draws each and two clouds 3 each, so an island tile uses 22, a factory tile 12
// and a bare ground tile 6. Changing this shifts every later draw of a seeded run.
void BGLayerItem::ResetItem() {
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    const sky::Size half{visible.width * 0.5f, visible.height * 0.5f};
    m_pCloudNode->setPositionX(0.0f);
    if (m_Type == BGTypeIsland) layOutIslands(half);
    if (m_Type == BGTypeFactory) layOutFactories(visible);
    layOutClouds(half);
}

// Spreads the islands over a two by two grid, with i % 2 as the column and i / 2 as the row. On a
// 480 x 800 screen, island 3 starts at (240, 400) and is moved right by less than 240 and up
// within its row.
void BGLayerItem::layOutIslands(sky::Size half) {
    int i = 0;
    for (sky::Node* node : m_pLandNode->getChildren()) {
        auto* island = static_cast<sky::Sprite*>(node);
        const sky::Size size = showFrame(island, frameName("CJ_dao0", GetRandValue<int>(4) + 1));
        float x = static_cast<float>(i % 2) * half.width;
        // Left islands start left of the screen edge, so they may lie wholly off screen.
        if (i % 2 == 0) x -= size.width;
        float y = static_cast<float>(i / 2) * half.height;
        x += half.width * unitDraw();
        y += (half.height - size.height) * unitDraw();
        island->setPosition(sky::Vec2{x, y});
        const bool shown = GetRandValue<int>(2) != 0;
        // Visibility is set either way, since the sprite may still be hidden from the previous
        // layout.
        island->setVisible(shown && size.width > 0.0f);
        ++i;
    }
}

void BGLayerItem::layOutFactories(sky::Size visible) {
    int i = 0;
    for (sky::Node* node : m_pLandNode->getChildren()) {
        auto* factory = static_cast<sky::Sprite*>(node);
        sky::Size size;
        float x = 0.0f;
        if (i == 0) {
            size = showFrame(factory, frameName("CJ_gc_L_", GetRandValue<int>(3)));
        } else {
            size = showFrame(factory, frameName("CJ_gc_R_", GetRandValue<int>(2)));
            // Puts the right-hand factory flush with the screen edge: a picture 100 wide on a 480
            // screen goes to x = 380.
            x = visible.width - size.width;
        }
        const float y = GetRandValue<float>(visible.height - size.height);
        factory->setPosition(sky::Vec2{x, y});
        const bool shown = GetRandValue<int>(10) != 0;
        factory->setVisible(shown && size.width > 0.0f);
        ++i;
    }
}

void BGLayerItem::layOutClouds(sky::Size half) {
    int j = 0;
    for (sky::Node* node : m_pCloudNode->getChildren()) {
        auto* cloud = static_cast<sky::Sprite*>(node);
        const sky::Size size = showFrame(cloud, frameName("CJ_yun0", GetRandValue<int>(2) + 1));
        float y = GetRandValue<float>(half.height - size.height);
        float x = 0.0f;
        // The first cloud stays in the lower left quarter and the second starts in the upper right
        // one. The cloud's width is not taken off the x range, so the second can reach past the
        // right edge.
        if (j == 1) {
            x = half.width;
            y += half.height;
        }
        x += GetRandValue<float>(half.width);
        cloud->setPosition(sky::Vec2{x, y});
        cloud->setVisible(size.width > 0.0f);
        ++j;
    }
}

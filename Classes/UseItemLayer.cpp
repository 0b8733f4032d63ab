#include "UseItemLayer.h"

#include "BaseDef.h"
#include "GameControllers.h"
#include "Player.h"
#include "VexData.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kButtonSize = 100.0f;
constexpr float kSprintSeconds = 2.0f;

const char* faceFrame(UseItemType type) {
    switch (type) {
        case ItemHeDan:
            return "60017.png";
        case ItemChongCi:
            return "60020.png";
        case ItemReborn:
            return "60019.png";
    }
    return "60019.png";
}

}  // namespace

bool UseItemLayer::init() {
    if (!sky::Node::init()) return false;
    setAnchorPoint(sky::Vec2{0.5f, 0.5f});
    return true;
}

void UseItemLayer::SetItemInfo(UseItemType type) {
    m_ItemType = type;
    setContentSize(sky::Size{kButtonSize, kButtonSize});

    m_CountLabel = CreateDigitLabel("");
    if (m_CountLabel) {
        m_CountLabel->setAnchorPoint(sky::Vec2{1.0f, 0.0f});
        m_CountLabel->setPosition(sky::Vec2{kButtonSize * 0.5f - 20.0f, -kButtonSize * 0.5f + 20.0f});
        addChild(m_CountLabel, 2);
    }

    // Both states show the same face: the press gives no visual change of its own.
    sky::Sprite* normal = sky::Sprite::createWithSpriteFrameName(faceFrame(type));
    sky::Sprite* pressed = sky::Sprite::createWithSpriteFrameName(faceFrame(type));
    sky::MenuItemSprite* face =
        sky::MenuItemSprite::create(normal, pressed, [this](sky::Ref* sender) { UseItem(sender); });
    if (sky::Menu* menu = face ? sky::Menu::create({face}) : nullptr) {
        face->setPosition(sky::Vec2{0.0f, 0.0f});
        menu->setPosition(sky::Vec2{0.0f, 0.0f});
        addChild(menu, 1);
    }
    UpdateUI();
}

void UseItemLayer::UseItem(sky::Ref* /*sender*/) {
    VexData* data = VexData::GetInstance();
    const Player* player = data->m_Player;
    if (!player || !player->alive()) return;
    // Revive items are spent only by the revive panel.
    if (m_ItemType == ItemReborn) return;

    int& owned = m_ItemType == ItemHeDan ? data->m_HeDanCount : data->m_ChongCiCount;
    if (owned <= 0) return;
    // Memory only: the next whole-profile save stores it (no disk flush in the middle of a fight).
    --owned;

    ControllerManager* manager = ControllerManager::getInstance();
    if (m_ItemType == ItemHeDan) {
        manager->UseHeDan(true);
    } else {
        manager->ChongCi(kSprintSeconds);
    }
}

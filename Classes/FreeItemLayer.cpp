/*
 * Shows a dimmed screen with a gift picture and a confirm button. init stacks the pictures and
 * registers the panel for touches; menuCallback then closes the panel and runs the callback stored
 * by SetCallFunc, which therefore has to be set before the button is pressed.
 */
#include "FreeItemLayer.h"

#include "PanelTouches.h"
#include "ScreenSounds.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

bool FreeItemLayer::init() {
    if (!sky::Layer::init()) return false;
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    const sky::Vec2 centre{size.width / 2.0f, size.height / 2.0f};
    setAnchorPoint(sky::Vec2{0.5f, 0.5f});

    if (sky::LayerColor* veil = sky::LayerColor::create(sky::Color4B{0, 0, 0, 80})) {
        veil->setAnchorPoint(sky::Vec2{0.5f, 0.5f});
        addChild(veil, 0);
    }
    sky::Sprite* back = sky::Sprite::create("UI/di.png");
    back->setPosition(centre);
    addChild(back, 0);
    sky::Sprite* gift = sky::Sprite::create("UI/pangbolibaomianfei.png");
    gift->setPosition(centre);
    addChild(gift, 0);

    // No press pulse: the engine is paused while the panel is up, so no action would run.
    sky::MenuItemImage* confirm = sky::MenuItemImage::create(
        "UI/queding01.png", "UI/queding02.png",
        ScreenSounds::clicking([this](sky::Ref* sender) { menuCallback(sender); }));
    if (confirm) {
        confirm->setAnchorPoint(sky::Vec2{0.5f, 0.5f});
        confirm->setPosition(sky::Vec2{centre.x, centre.y - 200.0f});
        if (sky::Menu* menu = sky::Menu::create({confirm})) {
            menu->setPosition(sky::Vec2{0.0f, 0.0f});
            addChild(menu, 1);
        }
    }

    ListenToTouches(this);
    return true;
}

// Returning true claims the touch, leaving the move and end handlers with nothing to do.
bool FreeItemLayer::onTouchBegan(sky::Touch* /*touch*/, sky::Event* /*event*/) { return true; }

void FreeItemLayer::onTouchMoved(sky::Touch* /*touch*/, sky::Event* /*event*/) {}

void FreeItemLayer::onTouchEnded(sky::Touch* /*touch*/, sky::Event* /*event*/) {}

void FreeItemLayer::menuCallback(sky::Ref* sender) {
    // Leaving the parent may drop the panel's last reference before the callback runs.
    sky::RefPtr<FreeItemLayer> keep(this);
    // Copied so that the call does not depend on the member once the panel has left its parent.
    std::function<void(sky::Ref*)> callback = m_Callback;
    removeFromParentAndCleanup(true);
    // Empty when SetCallFunc was not called or got a null target or selector: the panel then just
    // closes.
    if (callback) callback(sender);
}

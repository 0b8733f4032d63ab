#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"

namespace sky {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace sky

/// The menu's button layer: title, bobbing plane, blinking start word and the hangar, shop and
/// settings buttons. A touch that no button takes opens the shop.
class MainLayer : public sky::Layer {
public:
    static MainLayer* create() { return sky::createObject<MainLayer>(); }

    bool init() override;

    void jiku(sky::Ref* sender);
    void shop(sky::Ref* sender);
    void shezhi(sky::Ref* sender);
    void jiku_callback();
    void shop_callback();
    void shezhi_callback();

    sky::MenuItemSprite* getJikuItem() const { return m_pJikuItem; }
    sky::MenuItemSprite* getShopItem() const { return m_pShopItem; }
    sky::MenuItemSprite* getSheZhiItem() const { return m_pSheZhiItem; }
    sky::Menu* getMenu() const { return m_pMenu; }
    sky::Sprite* getStartWord() const { return m_pStartWord; }

private:
    void addArtwork();
    void addButtons();
    void listenForEmptyTaps();
    void runPressAnimation(sky::Node* item, float firstStep, void (MainLayer::*then)());

    // All owned by the scene graph.
    sky::MenuItemSprite* m_pJikuItem = nullptr;
    sky::MenuItemSprite* m_pShopItem = nullptr;
    sky::MenuItemSprite* m_pSheZhiItem = nullptr;
    sky::Menu* m_pMenu = nullptr;
    sky::Sprite* m_pStartWord = nullptr;
};

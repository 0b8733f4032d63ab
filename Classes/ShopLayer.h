#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"

namespace sky {
class Label;
class LabelAtlas;
class MenuItemSprite;
class Sprite;
}  // namespace sky

/// The shop: bullet upgrades for the selected plane and five consumable items, bought with
/// `m_Gold`. Works on the menu scene's layer and over a battle (opened from the settlement).
class ShopLayer : public sky::Layer {
public:
    static ShopLayer* create() { return sky::createObject<ShopLayer>(); }

    bool init() override;

    void showGoods();
    sky::Vec2 goodPoint(int column, int row) const;
    void goodChoose_callback(sky::Ref* sender, int index);
    /// Selects goods `index` (0..5; anything else is ignored) and fills the details panel.
    void showGoodInfo(int index);
    /// Buys one unit of the selected goods; refused (no change) at the bullet cap or short of gold.
    void buy_callback();
    bool IsGoldEnough();

    void ShopUpdateGold(sky::Ref* sender);
    void UpdateCount(sky::Ref* sender);
    void UpdateShopUI(sky::Ref* sender);

    void mainmenu(sky::Ref* sender);
    void mainmenu_callback();
    void restartgame(sky::Ref* sender);
    void restartgame_callback();

    /// Gold charged for buying bullet level `level` (1 is the first upgrade).
    static int GetBulletPrice(int level);
    /// Gold charged for goods 1..5; 0 for any other index.
    static int GetGoodsPrice(int index);

    int getSelectedGoods() const { return m_SelectedGoods; }
    sky::MenuItemSprite* getBuyItem() const { return m_pBuyItem; }
    sky::MenuItemSprite* getHomeItem() const { return m_pHomeItem; }
    sky::MenuItemSprite* getRestartItem() const { return m_pRestartItem; }
    sky::MenuItemSprite* getBulletItem() const { return m_pBulletItem; }
    sky::Label* getInfoLabel() const { return m_pInfoLabel; }
    sky::Sprite* getPreview() const { return m_pPreview; }
    sky::LabelAtlas* getGoldLabel() const { return m_pGoldLabel; }
    sky::LabelAtlas* getPriceLabel() const { return m_pPriceLabel; }
    sky::LabelAtlas* getLevelLabel() const { return m_pLevelLabel; }
    sky::LabelAtlas* getCountLabel(int goods) const;

private:
    void showBulletInfo();
    void runPressAnimation(sky::Node* item, void (ShopLayer::*then)());

    // All owned by the scene graph.
    sky::MenuItemSprite* m_pBuyItem = nullptr;
    sky::MenuItemSprite* m_pHomeItem = nullptr;
    sky::MenuItemSprite* m_pRestartItem = nullptr;
    sky::MenuItemSprite* m_pBulletItem = nullptr;
    sky::Label* m_pInfoLabel = nullptr;
    sky::Sprite* m_pPreview = nullptr;
    sky::LabelAtlas* m_pGoldLabel = nullptr;
    sky::LabelAtlas* m_pPriceLabel = nullptr;
    sky::LabelAtlas* m_pLevelLabel = nullptr;
    sky::LabelAtlas* m_pCountLabels[5] = {};
    sky::Sprite* m_pSelectFrame = nullptr;  // highlight over the selected goods' cell
    int m_SelectedGoods = 0;
    bool m_Leaving = false;  // one exit per shop, however many presses are under way
};

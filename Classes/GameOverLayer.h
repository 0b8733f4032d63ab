#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/render/LayerColor.h"

namespace sky {
class MenuItemSprite;
}

/// The settlement screen over a finished battle: works out the final score, credits the
/// battle's gold, raises the records and offers home, play again (through the shop) and shop.
class GameOverLayer : public sky::LayerColor {
public:
    /// `kind` is stored only; both callers pass 0. Null when the colour layer cannot initialise.
    static GameOverLayer* create(int kind);

    bool init() override;
    bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    void onTouchMoved(sky::Touch* touch, sky::Event* event);
    void onTouchEnded(sky::Touch* touch, sky::Event* event);

    /// Credits and shows the results; only the first call does anything.
    void ShowScore();

    void backtomenu_callback(sky::Ref* sender);
    void backtomenu();
    void playagain_callback(sky::Ref* sender);
    void playagain();
    void shop_callback(sky::Ref* sender);
    void shop();

    int getKind() const { return m_Kind; }
    bool isScoreShown() const { return m_ScoreShown; }
    sky::MenuItemSprite* getHomeItem() const { return m_pHomeItem; }
    sky::MenuItemSprite* getRestartItem() const { return m_pRestartItem; }
    sky::MenuItemSprite* getShopItem() const { return m_pShopItem; }

private:
    void runPressAnimation(sky::Node* item, void (GameOverLayer::*then)());
    void addNumber(int value, sky::Vec2 end, float startY);
    /// Leaves the screen the way a shop button does: the shop replaces it over the battle.
    void openShop();

    int m_Kind = 0;
    // Owned by the scene graph.
    sky::MenuItemSprite* m_pHomeItem = nullptr;
    sky::MenuItemSprite* m_pRestartItem = nullptr;
    sky::MenuItemSprite* m_pShopItem = nullptr;
    bool m_ScoreShown = false;
    bool m_Leaving = false;  // one exit per screen, however many presses are under way
};

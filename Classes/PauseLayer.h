#pragma once

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Event.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"

namespace sky {
class MenuItemSprite;
}

/// The pause panel over a globally paused battle: continue, or abandon the battle for the menu.
class PauseLayer : public sky::Layer {
public:
    static PauseLayer* create() { return sky::createObject<PauseLayer>(); }

    bool init() override;
    bool onTouchBegan(sky::Touch* touch, sky::Event* event);
    void onTouchMoved(sky::Touch* touch, sky::Event* event);
    void onTouchEnded(sky::Touch* touch, sky::Event* event);

    /// Closes the panel and lets the battle run on.
    void continueCallback(sky::Ref* sender);
    /// Leaves for a new menu scene; nothing of the battle is credited or saved.
    void backCallback(sky::Ref* sender);

    sky::MenuItemSprite* getContinueItem() const { return m_pContinueItem; }
    sky::MenuItemSprite* getBackItem() const { return m_pBackItem; }

private:
    // Owned by the scene graph.
    sky::MenuItemSprite* m_pContinueItem = nullptr;
    sky::MenuItemSprite* m_pBackItem = nullptr;
    bool m_Leaving = false;
};

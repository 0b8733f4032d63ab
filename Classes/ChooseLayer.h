#pragma once

#include "PlaneKinds.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Layer.h"

namespace sky {
class MenuItemSprite;
class Sprite;
}  // namespace sky

/// The hangar: picks one of the three planes. A tap on a slot saves the choice at once; the
/// confirm button goes back to the main-menu buttons. Swallows every touch beneath it.
class ChooseLayer : public sky::Layer {
public:
    static ChooseLayer* create() { return sky::createObject<ChooseLayer>(); }

    bool init() override;

    void chooseInfo();
    /// Selects plane `index` (0..2; anything else is ignored), saves it and moves the marker.
    void choose(sky::Ref* sender, int index);
    void yes(sky::Ref* sender);
    void yesCallback();
    void myListen();

    /// The reference height of slot `index`, counted from the top.
    static float slotY(int index);

    sky::MenuItemSprite* getSlotItem(int index) const { return m_pSlots[index]; }
    sky::MenuItemSprite* getConfirmItem() const { return m_pConfirm; }
    sky::Sprite* getMarker() const { return m_pMarker; }
    sky::Sprite* getPlane(int index) const { return m_pPlanes[index]; }

private:
    // All owned by the scene graph.
    sky::MenuItemSprite* m_pSlots[kPlaneCount] = {};
    sky::MenuItemSprite* m_pConfirm = nullptr;
    sky::Sprite* m_pMarker = nullptr;
    sky::Sprite* m_pPlanes[kPlaneCount] = {};
    bool m_Leaving = false;  // one switch back, however many presses are under way
};

#pragma once
// A node at the origin holding MenuItems. One touch listener with scene-graph priority: a touch
// that starts on an enabled, visible item is claimed and swallowed (nodes beneath never see it);
// the item shows its pressed image while held, moving off unselects it (moving onto another
// item selects that one), and a release on the held item fires its callback.

#include <initializer_list>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/MenuItem.h"

namespace sky {

class EventListenerTouchOneByOne;
class Touch;
class Event;

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child, int localZOrder = 0, int tag = -1) override;
    /// A disabled menu claims no touches.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Lays the items out in a row / column centred on the menu's origin, `padding` apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    /// The item held by the current touch, or null.
    MenuItem* getSelectedItem() const { return _tracking ? _selected : nullptr; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    const char* getTypeName() const override { return "Menu"; }

    /// The topmost enabled, visible item whose box contains the design point, or null.
    MenuItem* itemForTouch(const Vec2& worldPoint) const;

private:
    MenuItem* heldItem();
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    EventListenerTouchOneByOne* _listener = nullptr;
    MenuItem* _selected = nullptr;  // a child; cleared when it leaves
    bool _tracking = false;
    bool _enabled = true;
};

}  // namespace sky

/*
 * Lays out a set of items and turns touches into presses on them. onEnter registers one listener
 * whose callbacks drive a small state: _tracking says a touch is claimed, and _selected is the
 * item under it, or null while the finger is off every item. _selected is a plain pointer, so the
 * handlers pass it through heldItem before using it, in case the item has left the menu.
 */
#include "engine/render/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"

namespace sky {

Menu* Menu::create() { return createObject<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    if (m) m->initWithArray(items);
    return m;
}

bool Menu::init() {
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    int z = 0;
    // Later items get a higher z and so lie on top where they overlap; null entries are skipped
    // without using up a z value.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) { Node::addChild(child, localZOrder, tag); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at -padding because the loop adds one padding too many. Heights 40 and 60 with
    // padding 10 total 110, so y starts at 55 and the centres land at 35 and -25. Positions are
    // centres, which suits the items' middle anchor.
    float height = -padding;
    for (Node* c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // onExit keeps the listener, so a menu that re-enters without a cleanup must not register a
    // second one.
    if (_listener) return;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    _listener = l;
}

void Menu::onExit() {
    // The touch may still be down, so the item is released here. If _tracking stayed set,
    // onTouchBegan would refuse every touch after the menu returns.
    if (heldItem()) _selected->unselected();
    _selected = nullptr;
    _tracking = false;
    Node::onExit();
}

void Menu::cleanup() {
    // Node::cleanup removes the node's listeners; forget ours so a re-entered menu makes a new one.
    _listener = nullptr;
    Node::cleanup();
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    // Last in draw order is on top: walk the children backwards.
    const auto& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        // NaN fails ordinary comparisons, so the box test could not give a meaningful answer for
        // such a point.
        if (std::isnan(local.x) || std::isnan(local.y)) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one finger is tracked, a second one is refused and cannot take over _selected.
    if (_tracking || !_enabled || !isVisible()) return false;
    // A hidden ancestor hides the menu without changing the menu's own visible flag, so the whole
    // chain is checked.
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    _selected = itemForTouch(touch->getLocation());
    if (!_selected) return false;
    _tracking = true;
    _selected->selected();
    return true;
}

// The held item, unless it was taken out of the menu meanwhile (then it may be gone).
MenuItem* Menu::heldItem() {
    // Compares the pointer without following it, which is valid even if the item has been
    // destroyed.
    if (_selected && !getChildren().contains(_selected)) _selected = nullptr;
    return _selected;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    // Called for its side effect: an item that left the menu is forgotten before unselected could
    // be called on it.
    heldItem();
    MenuItem* now = itemForTouch(touch->getLocation());
    if (now == _selected) return;
    if (_selected) _selected->unselected();
    // May become null while _tracking stays true, so sliding back onto an item selects it again.
    _selected = now;
    if (_selected) _selected->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    _tracking = false;
    // The callback run by activate may remove this menu or the item; these references keep both
    // alive until the function ends. The touch state is cleared first, so the callback finds no
    // held item.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item(heldItem());
    _selected = nullptr;
    if (!item) return;
    item->unselected();
    // Only a release on the item counts, even if the move handler lagged behind.
    if (item->getParent() == this && itemForTouch(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (heldItem()) _selected->unselected();
    _selected = nullptr;
    _tracking = false;
}

}  // namespace sky

#pragma once
#include <functional>
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace sky {

class Event;
class Node;
class Touch;

/// A set of callbacks bound to a node by the EventDispatcher. Active only while the node is
/// running and the listener is enabled.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    Type getType() const { return _type; }
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }
    Node* getNode() const { return _node; }
    bool isRegistered() const { return _registered; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _registered = false;
};

/// Touches one at a time. onTouchBegan returns true to claim the touch: the claimer then gets
/// its Moved, Ended or Cancelled. With swallowing on, a claimed Began reaches no lower listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create() { return createObject<EventListenerTouchOneByOne>(); }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool init() { return true; }

    void setSwallowTouches(bool on) { _swallow = on; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool _swallow = false;
};

/// Key presses and releases; every active keyboard listener gets every key (top-most first).
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create() { return createObject<EventListenerKeyboard>(); }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

}  // namespace sky

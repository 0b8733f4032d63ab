#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/Event.h"

namespace sky {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

/// Delivers touches and keys to listeners bound to nodes. Priority is the reverse of the global
/// draw order (the notification node above the running scene; within a tree z-order, then order
/// of adding), so the node drawn on top is asked first. Visibility does not matter, only that
/// the node is running. While a scene transition runs, its two scenes get no input.
/// Listeners are retained while registered and during their callbacks, and so are their nodes;
/// a listener removed during a dispatch is never called again.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds listener to node. A listener already registered is an assertion and ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    /// Removes the node's listeners (and its subtree's when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    bool hasListenersFor(const Node* node) const;
    size_t getListenerCount() const;

    /// While disabled nothing is dispatched (touches in progress are forgotten).
    void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }

    /// A touch event at a design position. A Began for an id already down cancels the old touch
    /// first; Moved, Ended and Cancelled of an unknown id are ignored.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& designPos);
    void dispatchKeyPressed(int keyCode);
    void dispatchKeyReleased(int keyCode);
    /// Sends Cancelled for every touch in progress (the app went to the background).
    void cancelAllTouches();

private:
    struct ActiveTouch;
    std::vector<EventListener*> listenersInPriorityOrder(int type) const;
    void collect(Node* node, int type, std::vector<EventListener*>& out) const;
    void finishTouch(int id);
    ActiveTouch* findTouch(int id) const;
    void dropAllTouches();

    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    // Touches in progress by id, in id order: mostly one finger, found without a tree.
    std::vector<std::pair<int, std::unique_ptr<ActiveTouch>>> _touches;
    bool _enabled = true;
};

}  // namespace sky

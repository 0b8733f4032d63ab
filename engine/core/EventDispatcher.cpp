/*
 * Routes touches and keys to listeners bound to nodes. A Began or a key walks the running scene
 * and the notification node in draw order, reverses the result and retains it, then checks
 * active() just before each call, because callbacks may remove listeners, exit nodes or start
 * another dispatch. A Began records its claimers in _touches, and later phases go to those
 * claimers alone, without another walk. _byNode holds node pointers without retaining them, so a
 * node's listeners must be removed before the node dies.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <span>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/core/TransitionScene.h"

namespace sky {

struct EventDispatcher::ActiveTouch {
    RefPtr<Touch> touch;
    std::vector<RefPtr<EventListener>> claimers;  // in priority order
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    SKY_ASSERT(listener && node, "addEventListenerWithSceneGraphPriority: null listener or node");
    if (!listener || !node) return;
    SKY_ASSERT(!listener->_registered, "listener already registered");
    if (listener->_registered) return;
    listener->retain();
    listener->_node = node;
    listener->_registered = true;
    // Marks the node so collect() knows it may be in the map; without the mark its listeners would
    // not be found.
    node->noteRegistered(Node::kHasListeners);
    _byNode[node].push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    auto it = _byNode.find(listener->_node);
    if (it == _byNode.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), listener);
    if (pos == list.end()) return;
    list.erase(pos);
    if (list.empty()) _byNode.erase(it);
    // The flag falls before the release, which may destroy the listener; a dispatch still holding
    // it sees the flag and skips it.
    listener->_registered = false;
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        std::vector<EventListener*> list;
        // The list leaves the map before any release, since a destructor run by it may come back
        // here and change the map.
        list.swap(it->second);
        _byNode.erase(it);
        for (EventListener* l : list) {
            l->_registered = false;
            l->release();
        }
    }
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(_byNode);
    _byNode.clear();
    for (auto& [node, list] : all) {
        for (EventListener* l : list) {
            l->_registered = false;
            l->release();
        }
    }
    dropAllTouches();
}

bool EventDispatcher::hasListenersFor(const Node* node) const { return _byNode.count(node) > 0; }

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (const auto& [node, list] : _byNode) n += list.size();
    return n;
}

void EventDispatcher::setEnabled(bool on) {
    _enabled = on;
    // The touches go without a Cancelled callback; to send one, cancelAllTouches must run before
    // disabling, as dispatchTouch returns early afterwards.
    if (!on) dropAllTouches();
}

// Draw order: children with negative z, the node itself, the remaining children. With children A
// at -1 and B at 0 under P this yields A, P, B, which the caller reverses to B, P, A.
void EventDispatcher::collect(Node* node, int type, std::vector<EventListener*>& out) const {
    // The split at z 0 below relies on sorted children.
    node->sortAllChildren();
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], type, out);
    // Only a node that ever had a listener can be in the map: most are never looked up.
    if (node->mayBeRegistered(Node::kHasListeners)) {
        if (auto it = _byNode.find(node); it != _byNode.end()) {
            for (EventListener* l : it->second)
                if (static_cast<int>(l->getType()) == type) out.push_back(l);
        }
    }
    for (; i < kids.size(); ++i) collect(kids[i], type, out);
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder(int type) const {
    std::vector<EventListener*> out;
    if (_byNode.empty()) return out;
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    // A running transition has no children of its own, so its two scenes get nothing.
    if (scene) collect(scene, type, out);
    if (Node* n = d->getNotificationNode()) collect(n, type, out);
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {
bool active(EventListener* l) {
    return l->isRegistered() && l->isEnabled() && l->getNode() && l->getNode()->isRunning();
}
}  // namespace

namespace {
// The first slot whose id is not below id. A plain scan: there are as many as fingers down.
template <class Slots>
auto touchSlot(Slots& slots, int id) {
    auto it = slots.begin();
    while (it != slots.end() && it->first < id) ++it;
    // With ids 0 and 2 stored, 1 yields the slot of 2: the place to insert it and keep id order.
    return it;
}
}  // namespace

EventDispatcher::ActiveTouch* EventDispatcher::findTouch(int id) const {
    auto it = touchSlot(_touches, id);
    return it != _touches.end() && it->first == id ? it->second.get() : nullptr;
}

// The touch goes once its slot is gone, so whatever its release reaches sees the list whole.
void EventDispatcher::finishTouch(int id) {
    auto it = touchSlot(_touches, id);
    if (it == _touches.end() || it->first != id) return;
    std::unique_ptr<ActiveTouch> gone = std::move(it->second);
    _touches.erase(it);
}

void EventDispatcher::dropAllTouches() {
    auto gone = std::move(_touches);
    _touches.clear();
}

// Began offers a new touch from the top down and gathers claimers; the other phases move the touch
// and notify those claimers.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& designPos) {
    if (!_enabled) return;
    if (phase == TouchPhase::Began) {
        if (ActiveTouch* old = findTouch(id)) {
            old->touch->moveTo(old->touch->getLocation());
            dispatchTouch(TouchPhase::Cancelled, id, old->touch->getLocation());
        }
        auto state = std::make_unique<ActiveTouch>();
        state->touch = Touch::create(id, designPos);
        // Held here because a callback may cancel the touch and free its state.
        RefPtr<Touch> touch = state->touch;
        ActiveTouch* raw = state.get();
        if (auto at = touchSlot(_touches, id); at != _touches.end() && at->first == id) {
            // A callback of the Cancelled above may have put this id down again; the newer state
            // takes the slot first, then the replaced one is released.
            at->second.swap(state);
            state.reset();
        } else {
            _touches.emplace(at, id, std::move(state));
        }
        std::vector<RefPtr<EventListener>> order;
        for (EventListener* l :
             listenersInPriorityOrder(static_cast<int>(EventListener::Type::TouchOneByOne)))
            order.emplace_back(l);
        for (auto& l : order) {
            if (!active(l.get())) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!tl->onTouchBegan) continue;
            RefPtr<Node> keep(tl->getNode());
            EventTouch ev(phase, touch.get());
            ev.setCurrentTarget(keep.get());
            bool claimed = tl->onTouchBegan(touch.get(), &ev);
            // The callback may have freed raw, so it is compared with the stored pointer before it
            // is used again.
            if (findTouch(id) != raw) return;  // cancelled or restarted inside
            if (claimed) {
                raw->claimers.push_back(l);
                // Swallowing ends the walk only for a claimed touch, while stopPropagation ends it
                // either way; a claim made along with it is kept.
                if (tl->isSwallowTouches()) break;
            }
            if (ev.isStopped()) break;
        }
        // With no claimer the slot goes at once, and later phases of this id are ignored until its
        // next Began.
        if (raw->claimers.empty()) finishTouch(id);
        return;
    }

    ActiveTouch* state = findTouch(id);
    if (!state) return;
    RefPtr<Touch> touch = state->touch;
    touch->moveTo(designPos);
    // A callback may end this touch: the claimers are held apart first. Mostly there is one,
    // held without copying the list (a drag moves every frame).
    RefPtr<EventListener> only;
    std::vector<RefPtr<EventListener>> several;
    std::span<RefPtr<EventListener>> claimers;
    if (state->claimers.size() == 1) {
        only = state->claimers.front();
        claimers = {&only, 1};
    } else {
        several = state->claimers;
        claimers = several;
    }
    // The slot is freed before the callbacks, so one that starts a touch with the same id does not
    // cancel this one again. state must not be used below.
    if (phase != TouchPhase::Moved) finishTouch(id);
    for (auto& l : claimers) {
        if (!active(l.get())) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        const auto& cb = phase == TouchPhase::Moved   ? tl->onTouchMoved
                         : phase == TouchPhase::Ended ? tl->onTouchEnded
                                                      : tl->onTouchCancelled;
        if (!cb) continue;
        RefPtr<Node> keep(tl->getNode());
        EventTouch ev(phase, touch.get());
        ev.setCurrentTarget(keep.get());
        // Called through a copy: the callback may replace or clear its own member while it runs.
        auto fn = cb;
        fn(touch.get(), &ev);
        if (ev.isStopped()) break;
    }
}

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are copied because each Cancelled erases its slot from _touches; an id
    // gone by its turn is ignored.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, t] : _touches) ids.emplace_back(id, t->touch->getLocation());
    for (auto& [id, pos] : ids) dispatchTouch(TouchPhase::Cancelled, id, pos);
}

namespace {
void dispatchKey(EventDispatcher& d, const std::vector<EventListener*>& listeners, int keyCode,
                 bool pressed) {
    // Every listener is retained before the first callback, since one callback may drop the last
    // reference to another.
    std::vector<RefPtr<EventListener>> order(listeners.begin(), listeners.end());
    for (auto& l : order) {
        if (!active(l.get())) continue;
        auto* kl = static_cast<EventListenerKeyboard*>(l.get());
        const auto& cb = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (!cb) continue;
        RefPtr<Node> keep(kl->getNode());
        EventKeyboard ev(keyCode, pressed);
        ev.setCurrentTarget(keep.get());
        auto fn = cb;
        fn(keyCode, &ev);
        // Keys have no claiming: a callback keeps one from the listeners below through
        // stopPropagation.
        if (ev.isStopped()) break;
    }
    (void)d;
}
}  // namespace

void EventDispatcher::dispatchKeyPressed(int keyCode) {
    if (!_enabled) return;
    dispatchKey(*this, listenersInPriorityOrder(static_cast<int>(EventListener::Type::Keyboard)), keyCode,
                true);
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (!_enabled) return;
    dispatchKey(*this, listenersInPriorityOrder(static_cast<int>(EventListener::Type::Keyboard)), keyCode,
                false);
}

}  // namespace sky

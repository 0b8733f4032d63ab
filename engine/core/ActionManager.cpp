#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace sky {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions;  // one reference each; null once removed during a frame
    size_t count = 0;              // non-null entries
    bool paused = false;
    bool removed = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    SKY_ASSERT(action->getTarget() == nullptr || action->isDone(), "action already running on a target");
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        _elements.push_back(std::move(owned));
        _byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    ++e->count;
    action->startWithTarget(target);
}

static void dropAt(std::vector<Action*>& list, size_t i, bool inUpdate) {
    Action* a = list[i];
    if (inUpdate) {
        list[i] = nullptr;
    } else {
        list.erase(list.begin() + static_cast<long>(i));
    }
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    --e->count;
    if (_inUpdate) _needsCompact = true;
    dropAt(e->actions, static_cast<size_t>(it - e->actions.begin()), _inUpdate);
    if (e->count == 0) {
        e->removed = true;
        _byTarget.erase(e->target);
        _needsCompact = true;
    }
    if (!_inUpdate) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    _byTarget.erase(target);
    e->removed = true;
    _needsCompact = true;
    // Detach the list first: stopping an action may run code that touches this manager.
    std::vector<Action*> list;
    list.swap(e->actions);
    e->count = 0;
    for (Action* a : list) {
        if (!a) continue;
        a->stop();
        a->release();
    }
    if (!_inUpdate) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : _elements)
        if (!e->removed) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->count : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& e : _elements)
        if (!e->removed) n += e->count;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    for (auto& e : _elements) {
        if (!e->removed) std::erase(e->actions, nullptr);
    }
    std::erase_if(_elements, [](const std::unique_ptr<Element>& e) { return e->removed; });
    _needsCompact = false;
}

void ActionManager::update(float dt) {
    _inUpdate = true;
    size_t elementCount = _elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* e = _elements[i].get();
        if (e->removed || e->paused) continue;
        RefPtr<Node> keepTarget(e->target);
        size_t n = e->actions.size();
        for (size_t j = 0; j < n && j < e->actions.size(); ++j) {
            if (e->removed || e->paused) break;
            Action* a = e->actions[j];
            if (!a) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            // The step may have removed it (or everything) already.
            if (e->removed || j >= e->actions.size() || e->actions[j] != a) continue;
            if (a->isDone()) {
                --e->count;
                dropAt(e->actions, j, true);
                _needsCompact = true;
                if (e->count == 0 && !e->removed) {
                    e->removed = true;
                    _byTarget.erase(e->target);
                }
            }
        }
    }
    _inUpdate = false;
    compact();
}

}  // namespace sky

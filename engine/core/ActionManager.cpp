#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace sky {

namespace {

// A target's actions in the order they were added; the first sits inline, since most targets
// run one action at a time and a frame should not chase a second pointer for it. Entries are
// null once removed during a frame.
class ActionList {
public:
    size_t size() const { return _size; }
    Action* operator[](size_t i) const { return i == 0 ? _first : _more[i - 1]; }
    Action*& slot(size_t i) { return i == 0 ? _first : _more[i - 1]; }
    void push(Action* a) {
        if (_size == 0) {
            _first = a;
        } else {
            _more.push_back(a);
        }
        ++_size;
    }
    void erase(size_t i) {
        if (i == 0) {
            _first = _more.empty() ? nullptr : _more.front();
            if (!_more.empty()) _more.erase(_more.begin());
        } else {
            _more.erase(_more.begin() + static_cast<long>(i - 1));
        }
        --_size;
    }
    /// Index of a, or size() when absent.
    size_t find(const Action* a) const {
        for (size_t i = 0; i < _size; ++i)
            if ((*this)[i] == a) return i;
        return _size;
    }
    void eraseNulls() {
        std::erase(_more, nullptr);
        if (!_first && !_more.empty()) {
            _first = _more.front();
            _more.erase(_more.begin());
        }
        _size = (_first ? 1 : 0) + _more.size();
    }
    /// Empties the list, handing its entries over in order.
    void takeAll(Action*& first, std::vector<Action*>& more) {
        first = _size ? _first : nullptr;
        more.swap(_more);
        _more.clear();
        _first = nullptr;
        _size = 0;
    }

private:
    Action* _first = nullptr;
    std::vector<Action*> _more;
    size_t _size = 0;
};

}  // namespace

struct ActionManager::Element {
    Node* target = nullptr;
    ActionList actions;  // one reference each
    size_t count = 0;    // non-null entries
    bool paused = false;
    bool removed = false;
};

namespace {
constexpr size_t kPrefetchAhead = 6;
}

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
    e->actions.push(action);
    ++e->count;
    action->startWithTarget(target);
}

static void dropAt(ActionList& list, size_t i, bool inUpdate) {
    Action* a = list[i];
    if (inUpdate) {
        list.slot(i) = nullptr;
    } else {
        list.erase(i);
    }
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    const size_t at = e->actions.find(action);
    if (at == e->actions.size()) return;
    --e->count;
    if (_inUpdate) _needsCompact = true;
    dropAt(e->actions, at, _inUpdate);
    if (e->count == 0) {
        e->removed = true;
        ++_removedElements;
        _byTarget.erase(e->target);
        _needsCompact = true;
    }
    if (!_inUpdate) compactIfWorthIt();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    _byTarget.erase(target);
    e->removed = true;
    ++_removedElements;
    _needsCompact = true;
    // Detach the list first: stopping an action may run code that touches this manager.
    Action* first = nullptr;
    std::vector<Action*> more;
    e->actions.takeAll(first, more);
    e->count = 0;
    if (first) {
        first->stop();
        first->release();
    }
    for (Action* a : more) {
        if (!a) continue;
        a->stop();
        a->release();
    }
    if (!_inUpdate) compactIfWorthIt();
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
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (Action* a = e->actions[i]; a && a->getTag() == tag) return a;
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
        if (!e->removed) e->actions.eraseNulls();
    }
    std::erase_if(_elements, [](const std::unique_ptr<Element>& e) { return e->removed; });
    _needsCompact = false;
    _removedElements = 0;
}

void ActionManager::compactIfWorthIt() {
    // Between frames a removal leaves its entry for the next frame's one pass, unless many
    // have piled up (say while the director is paused): no whole-list pass per removed node.
    if (_removedElements >= 64 || _removedElements * 4 >= _elements.size()) compact();
}

void ActionManager::update(float dt) {
    _inUpdate = true;
    size_t elementCount = _elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        // Targets and actions live apart on the heap: ask for the coming ones early.
        if (i + 2 * kPrefetchAhead < elementCount)
            __builtin_prefetch(_elements[i + 2 * kPrefetchAhead].get());
        if (i + kPrefetchAhead < elementCount) {
            const Element* ahead = _elements[i + kPrefetchAhead].get();
            if (!ahead->removed) Node::prefetchHot(ahead->target);
            if (ahead->actions.size()) {
                const char* a = reinterpret_cast<const char*>(ahead->actions[0]);
                __builtin_prefetch(a);
                __builtin_prefetch(a + 63);
            }
        }
        if (i + kPrefetchAhead / 2 < elementCount) {
            // Its first action is in the cache by now: let it ask for the one it drives.
            const Element* ahead = _elements[i + kPrefetchAhead / 2].get();
            if (!ahead->removed && ahead->actions.size())
                if (const Action* a = ahead->actions[0]) a->prefetchInner();
        }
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
                    ++_removedElements;
                    _byTarget.erase(e->target);
                }
            }
        }
    }
    _inUpdate = false;
    compact();
}

}  // namespace sky

/*
 * Delivers posts by name to callbacks held in shared records. A post copies the matching records
 * into a snapshot and calls from that, so callbacks may change the main list. A record's removed
 * flag is how such a change reaches snapshots already taken. The depth count and orphaned mark
 * keep a destroyed instance alive until its outermost post returns.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace sky {

struct NotificationCenter::Observer {
    Ref* target = nullptr;
    std::string name;
    Callback callback;
    bool removed = false;
};

namespace {
NotificationCenter* g_instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!g_instance) g_instance = new NotificationCenter();
    return g_instance;
}

NotificationCenter* NotificationCenter::peekInstance() { return g_instance; }

void NotificationCenter::destroyInstance() {
    NotificationCenter* nc = g_instance;
    if (!nc) return;
    // Cleared first, so a callback still running gets a new instance from getInstance().
    g_instance = nullptr;
    for (auto& o : nc->_observers) o->removed = true;
    // Deleting it under a running post would pull the object out from under that post.
    if (nc->_postDepth > 0) {
        nc->_orphaned = true;
    } else {
        delete nc;
    }
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name) {
    if (!callback) return;
    for (const auto& o : _observers)
        if (!o->removed && o->target == target && o->name == name) return;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->name = name;
    o->callback = std::move(callback);
    _observers.push_back(std::move(o));
    if (auto* node = dynamic_cast<Node*>(target)) node->noteRegistered(Node::kHasObservers);
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = _observers.begin(); it != _observers.end(); ++it) {
        if (!(*it)->removed && (*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            _observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int n = 0;
    for (auto& o : _observers) {
        if (!o->removed && o->target == target) {
            o->removed = true;
            ++n;
        }
    }
    if (n) std::erase_if(_observers, [](const std::shared_ptr<Observer>& o) { return o->removed; });
    return n;
}

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    // Taking the spare storage leaves the member empty, so a nested post cannot overwrite this
    // list.
    snapshot.swap(_spareSnapshot);
    for (const auto& o : _observers)
        if (o->name == name) snapshot.push_back(o);
    ++_postDepth;
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        // The callback may drop the last other reference to its target; this one lasts until it
        // returns.
        RefPtr<Ref> keep(o->target);
        o->callback(object);
    }
    --_postDepth;
    snapshot.clear();
    _spareSnapshot.swap(snapshot);
    // If a nested post's callback destroyed the instance, the inner post ends at depth 1 and
    // leaves it; the outer reaches 0 and deletes. Touch no member after this.
    if (_orphaned && _postDepth == 0) delete this;
}

size_t NotificationCenter::getObserverCount() const { return _observers.size(); }

}  // namespace sky

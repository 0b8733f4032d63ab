#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Ref;

/// Synchronous notifications by name. Observers are keyed by (target, name): adding the same
/// pair twice keeps the first. Targets are not retained except during their callback; a Node
/// removes its observers when destroyed. A post calls a snapshot of the observers in the order
/// they were added, skipping any removed meanwhile, so observers may remove themselves or post
/// again from inside a callback.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    /// The instance if one exists, without creating it.
    static NotificationCenter* peekInstance();
    /// Drops every observer and the instance (safe during a post); the next getInstance() makes
    /// a new one.
    static void destroyInstance();

    using Callback = std::function<void(Ref* object)>;
    void addObserver(Ref* target, Callback callback, const std::string& name);
    /// fn may be a member of a base class of T.
    template <class T, class U>
    void addObserver(T* target, void (U::*fn)(Ref*), const std::string& name) {
        U* self = target;
        addObserver(
            target, [self, fn](Ref* obj) { (self->*fn)(obj); }, name);
    }
    void removeObserver(Ref* target, const std::string& name);
    /// Returns the number removed.
    int removeAllObservers(Ref* target);
    void postNotification(std::string_view name, Ref* object = nullptr);
    size_t getObserverCount() const;

private:
    NotificationCenter() = default;
    ~NotificationCenter();

    struct Observer;
    std::vector<std::shared_ptr<Observer>> _observers;
    // The storage of the last post's snapshot, kept for the next (a nested post makes its own).
    std::vector<std::shared_ptr<Observer>> _spareSnapshot;
    int _postDepth = 0;
    bool _orphaned = false;
};

}  // namespace sky

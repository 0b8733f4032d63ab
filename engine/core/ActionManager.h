#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace sky {

class Action;
class ActionInterval;
class Node;

/// Runs actions, per target in the order targets first got one, and per target in the order
/// the actions were added. Holds one reference per action; targets are not retained (a node
/// removes its actions when cleaned up or destroyed) except while their actions step, so an
/// action that removes its own node is safe. Actions added during a frame start at the next.
/// A node has actions in one manager at a time (the director's).
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts action on target. An action can run on one target at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every action of every unpaused target; finished actions stop and are released.
    void update(float dt);

private:
    // A target's actions, in the order they were added: the first inline, since most targets
    // run one action at a time and a frame should not chase a second pointer for it. Slots are
    // null once removed during a frame. The entries sit in one array, in the order the targets
    // first got an action; each target knows its entry's index.
    struct Entry {
        Node* target = nullptr;
        Action* first = nullptr;
        // When `first` is a repeat forever seen running, the action it repeats: a frame steps
        // that without reading the repeat (see _seenEpoch). Only ever set on an entry in use,
        // not paused, with that one action: anything that changes one of those clears it.
        ActionInterval* driven = nullptr;
        std::unique_ptr<std::vector<Action*>> more;  // slots 1.. when a target runs several
        uint32_t size = 0;                           // slots, null ones included
        uint32_t count : 30 = 0;                     // non-null slots, one reference each
        uint32_t paused : 1 = false;
        uint32_t removed : 1 = false;

        Action* at(size_t i) const { return i == 0 ? first : (*more)[i - 1]; }
        Action*& slot(size_t i) { return i == 0 ? first : (*more)[i - 1]; }
        void push(Action* a);
        void erase(size_t i);
        void eraseNulls();
        size_t find(const Action* a) const;
    };

    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    Entry* findHolding(const Action* action);
    void retire(Entry& e);
    void removeAllIn(Entry* e);
    void stepOne(size_t i, float dt);
    void stepRunningRepeat(size_t i, float dt);
    /// Drops the manager's reference to an action it removed: held until the step ends when
    /// it is the action being stepped, which nothing else need keep alive meanwhile.
    void drop(Action* a);
    /// Gives back the references to `a` held during its step.
    [[gnu::noinline]] void releaseHeld(Action* a);
    void stepAll(size_t i, float dt);
    void finish(size_t i, size_t j, Action* a);
    void compact();
    void compactIfWorthIt();

    std::vector<Entry> _entries;
    // Repeat epoch (ActionDispatch::repeatEpoch) the entries' `driven` were seen at; a frame
    // that finds it changed forgets them all.
    uint32_t _seenEpoch = 0;
    Action* _stepping = nullptr;  // the action being stepped
    unsigned _heldDrops = 0;      // references to it dropped during that step
    size_t _removedEntries = 0;   // marked removed, not yet compacted away
    int _holdCompact = 0;         // inside an action's stop() outside a frame
    bool _inUpdate = false;
    bool _needsCompact = false;
};

}  // namespace sky

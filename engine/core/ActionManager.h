#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

namespace sky {

class Action;
class Node;

/// Runs actions, per target in the order targets first got one, and per target in the order
/// the actions were added. Holds one reference per action; targets are not retained (a node
/// removes its actions when cleaned up or destroyed) except while their actions step, so an
/// action that removes its own node is safe. Actions added during a frame start at the next.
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
    struct Element;
    Element* find(const Node* target) const;
    void compact();
    void compactIfWorthIt();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    size_t _removedElements = 0;  // marked removed, not yet compacted away
    bool _inUpdate = false;
    bool _needsCompact = false;
};

}  // namespace sky

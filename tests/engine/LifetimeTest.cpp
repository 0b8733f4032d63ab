// Callbacks that free their own node, hooks that rewrite their siblings, and actions that stop
// themselves. Every node here is held by its parent alone (the autorelease pool is drained
// first), so a missing keep-alive or snapshot frees memory that is still in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class Lifetime : public test::SceneFixture {};

/// Clears *alive when destroyed, so a test can see whether it still lives.
struct Mortal : Node {
    bool* alive = nullptr;
    ~Mortal() override {
        if (alive) *alive = false;
    }
};

/// Removes itself from its parent in its per-frame update.
struct SelfRemover : Mortal {
    bool* aliveAfterRemoval = nullptr;
    void update(float) override {
        removeFromParent();
        *aliveAfterRemoval = *alive;
    }
};

/// A node with `Extra` bytes of its own, to make nodes of many sizes.
template <size_t Extra>
struct Padded : Node {
    unsigned char bytes[Extra];
};

Mortal* makeMortal(bool& alive) {
    auto* m = createObject<Mortal>();
    m->alive = &alive;
    return m;
}

}  // namespace

TEST_F(Lifetime, ATimerOrUpdateMayFreeItsOwnNode) {
    bool timerAlive = true, timerAliveAfter = false;
    Mortal* viaTimer = makeMortal(timerAlive);
    scene->addChild(viaTimer);

    bool updateAlive = true, updateAliveAfter = false;
    auto* viaUpdate = createObject<SelfRemover>();
    viaUpdate->alive = &updateAlive;
    viaUpdate->aliveAfterRemoval = &updateAliveAfter;
    scene->addChild(viaUpdate);

    step(1);  // drains the pool: the scene is the only owner now
    viaTimer->scheduleOnce(
        [&, viaTimer](float) {
            viaTimer->removeFromParent();
            timerAliveAfter = timerAlive;
        },
        0.05f, "t");
    viaUpdate->scheduleUpdate();
    step(10);

    EXPECT_TRUE(timerAliveAfter) << "freed inside its own timer";
    EXPECT_TRUE(updateAliveAfter) << "freed inside its own update";
    EXPECT_FALSE(timerAlive);
    EXPECT_FALSE(updateAlive);
}

namespace {

enum class Phase { Enter, Exit, Cleanup };

/// In one lifecycle hook, frees its next sibling and adds enough siblings to move the parent's
/// child storage.
struct Meddler : Node {
    Phase hook = Phase::Enter;
    Node* victim = nullptr;
    void meddle() {
        Node* parent = getParent();
        if (!parent || !victim) return;
        parent->removeChild(victim, true);
        victim = nullptr;
        for (int i = 0; i < 64; ++i) parent->addChild(Node::create());
    }
    void onEnter() override {
        Node::onEnter();
        if (hook == Phase::Enter) meddle();
    }
    void onExit() override {
        Node::onExit();
        if (hook == Phase::Exit) meddle();
    }
    void cleanup() override {
        Node::cleanup();
        if (hook == Phase::Cleanup) meddle();
    }
};

}  // namespace

TEST_F(Lifetime, HooksMayRemoveAndAddSiblingsWhileTheParentWalksThem) {
    struct Case {
        const char* what;
        Phase hook;
        bool runningAfter;
    };
    const Case cases[] = {
        {"enter", Phase::Enter, true},
        {"exit", Phase::Exit, false},
        {"cleanup", Phase::Cleanup, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> parent(Node::create());
        auto* meddler = createObject<Meddler>();
        meddler->hook = c.hook;
        parent->addChild(meddler);
        bool victimAlive = true;
        meddler->victim = makeMortal(victimAlive);
        parent->addChild(meddler->victim);
        for (int i = 0; i < 3; ++i) parent->addChild(Node::create());
        if (c.hook != Phase::Enter) scene->addChild(parent.get());
        step(1);  // drains the pool: the parent is the only owner of its children

        switch (c.hook) {
            case Phase::Enter:
                scene->addChild(parent.get());
                break;
            case Phase::Exit:
                parent->removeFromParentAndCleanup(false);
                break;
            case Phase::Cleanup:
                parent->removeFromParentAndCleanup(true);
                break;
        }

        EXPECT_FALSE(victimAlive);
        EXPECT_EQ(parent->getChildrenCount(), 1u + 3u + 64u);
        for (Node* child : parent->getChildren()) EXPECT_EQ(child->isRunning(), c.runningAfter);
        if (parent->getParent()) parent->removeFromParent();
    }
}

TEST_F(Lifetime, AnActionThatStopsItselfOnItsLastStepLeavesTheOthersRunning) {
    Node* target = Node::create();
    scene->addChild(target);
    step(1);
    Action* self = nullptr;
    self = target->runAction(Sequence::create({DelayTime::create(0.05f), CallFuncN::create([&](Node* n) {
                                                   n->stopAction(self);  // the sequence ends in this step too
                                               })}));
    target->runAction(MoveBy::create(0.5f, Vec2(60.f, 0.f)));
    step(40);
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(target->getPositionX(), 60.f, 1e-3f);
}

TEST_F(Lifetime, NodesOfEverySizeGetAlignedBlocksApartThroughChurn) {
    using Made = std::pair<RefPtr<Node>, size_t>;
    auto make = [](int kind) -> Made {
        switch (kind % 5) {
            case 0:
                return {RefPtr<Node>(Node::create()), sizeof(Node)};
            case 1:
                return {RefPtr<Node>(Sprite::create()), sizeof(Sprite)};
            case 2:
                return {RefPtr<Node>(createObject<Padded<40>>()), sizeof(Padded<40>)};
            case 3:
                return {RefPtr<Node>(createObject<Padded<200>>()), sizeof(Padded<200>)};
            default:
                return {RefPtr<Node>(createObject<Padded<2000>>()), sizeof(Padded<2000>)};  // past the pool
        }
    };
    std::vector<Made> nodes;
    for (int round = 0; round < 2; ++round) {
        // More than a slab holds, in mixed sizes; then half go and as many come back.
        for (int i = 0; i < 1200; ++i) nodes.push_back(make(i));
        AutoreleasePool::getInstance().clear();
        for (size_t i = 0; i < nodes.size(); i += 2) nodes[i].first = nullptr;
        std::erase_if(nodes, [](const Made& m) { return !m.first; });
    }
    std::vector<std::pair<uintptr_t, uintptr_t>> spans;
    for (const auto& [node, size] : nodes) {
        const auto at = reinterpret_cast<uintptr_t>(node.get());
        EXPECT_EQ(at % 64, 0u);
        spans.emplace_back(at, at + size);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first);
}

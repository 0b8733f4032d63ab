/*
 * Checks how named notifications reach their observers, and what happens when observers, nodes or
 * the notification centre itself go away, even in the middle of a post. Callbacks append letters
 * to a shared log or raise a counter, so one comparison shows who was called, how often and in
 * what order. An observer is identified by its target together with the name. Targets are held by
 * a RefPtr or the scene unless their death is what is being tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class Notifications : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        checkLeaks = true;
    }
    // Asks for the instance at each call, because one test destroys the centre and a stored
    // pointer would then dangle.
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    std::string log;
};

// Supplies a member function with the signature that addObserver accepts, and counts the calls it
// gets.
class Listener : public Node {
public:
    void onScore(Ref*) { ++scores; }
    int scores = 0;
};

}  // namespace

TEST_F(Notifications, PostReachesObserversByNameInOrder) {
    RefPtr<Node> a(Node::create()), b(Node::create());
    nc()->addObserver(
        a.get(), [&](Ref*) { log += 'a'; }, "UpdateScore");
    nc()->addObserver(
        b.get(), [&](Ref*) { log += 'b'; }, "UpdateScore");
    nc()->addObserver(
        b.get(), [&](Ref*) { log += 'x'; }, "UpdateScore");  // same pair: ignored
    nc()->addObserver(
        b.get(), [&](Ref*) { log += 'm'; }, "UpdateMoney");
    nc()->postNotification("UpdateScore");
    // A name without observers is accepted and does nothing.
    nc()->postNotification("Nobody");
    EXPECT_EQ(log, "ab");
    nc()->removeObserver(a.get(), "UpdateScore");
    nc()->postNotification("UpdateScore");
    // Two entries, UpdateScore and UpdateMoney, which also proves that the repeated pair was not
    // stored.
    EXPECT_EQ(nc()->removeAllObservers(b.get()), 2);
    nc()->postNotification("UpdateScore");
    nc()->postNotification("UpdateMoney");
    EXPECT_EQ(log, "abb");
}

TEST_F(Notifications, MemberFunctionObservers) {
    auto* l = createObject<Listener>();
    RefPtr<Listener> keep(l);
    nc()->addObserver(l, &Listener::onScore, "UpdateScore");
    nc()->postNotification("UpdateScore");
    EXPECT_EQ(l->scores, 1);
}

TEST_F(Notifications, ObserversMayRemoveThemselvesOthersOrPostAgain) {
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    int depth = 0;
    nc()->addObserver(
        a.get(),
        [&](Ref*) {
            log += 'a';
            nc()->removeObserver(a.get(), "n");
            nc()->removeObserver(b.get(), "n");  // removed during the post: skipped
        },
        "n");
    nc()->addObserver(
        b.get(), [&](Ref*) { log += 'b'; }, "n");
    nc()->addObserver(
        c.get(),
        [&](Ref*) {
            log += 'c';
            if (++depth < 3) nc()->postNotification("n");
        },
        "n");
    // In the outer post a runs and b is skipped. c then posts twice more, nested, until depth
    // reaches 3, and only c is left to hear those: "a" plus three times "c".
    nc()->postNotification("n");
    EXPECT_EQ(log, "accc");
}

TEST_F(Notifications, DestroyingDuringAPostIsSafe) {
    RefPtr<Node> a(Node::create()), b(Node::create());
    nc()->addObserver(
        a.get(),
        [&](Ref*) {
            log += 'a';
            // The callback goes on using its captures after this line, so it has to outlive the
            // centre that held it.
            NotificationCenter::destroyInstance();
            NotificationCenter::getInstance()->addObserver(
                a.get(), [&](Ref*) { log += 'n'; }, "n");
        },
        "n");
    nc()->addObserver(
        b.get(), [&](Ref*) { log += 'b'; }, "n");
    nc()->postNotification("n");
    // The running post must not go on to b, nor pick up the observer just added to the new centre.
    EXPECT_EQ(log, "a");
    nc()->postNotification("n");
    EXPECT_EQ(log, "an");
}

TEST_F(Notifications, AnObserverFreedWithoutRemovingIsForgotten) {
    Node* n = Node::create();
    n->retain();
    nc()->addObserver(
        n, [&](Ref*) { log += 'x'; }, "n");
    step(1);  // drain: n now only has our reference
    // Releases the last reference, so the node dies while still registered.
    n->release();
    nc()->postNotification("n");
    EXPECT_EQ(log, "");
    EXPECT_EQ(nc()->getObserverCount(), 0u);
}

TEST_F(Notifications, ObserverThatRemovesItsOwnNode) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    bool alive = false;
    nc()->addObserver(
        n,
        [&, n](Ref*) {
            // Removal cleans the node up and so drops this very observer while its callback runs;
            // the next line still reads the captures.
            n->removeFromParent();
            alive = n->getParent() == nullptr;
        },
        "ShowGameOver");
    nc()->postNotification("ShowGameOver");
    EXPECT_TRUE(alive);
}

TEST_F(Notifications, CleanupDropsObserversButAnExitAndReEntryKeepsOnEnterOnes) {
    // Observes only while in the running scene, as a layer that registers in onEnter.
    struct Entering : Listener {
        void onEnter() override {
            Listener::onEnter();
            NotificationCenter::getInstance()->addObserver(this, &Listener::onScore, "UpdateScore");
        }
        // Mirrors onEnter: leaving without cleanup keeps registrations, so this removal keeps them
        // tied to being in the scene.
        void onExit() override {
            NotificationCenter::getInstance()->removeObserver(this, "UpdateScore");
            Listener::onExit();
        }
    };
    Scene* scene = runScene();
    RefPtr<Listener> kept(createObject<Listener>());
    RefPtr<Entering> entering(createObject<Entering>());
    nc()->addObserver(kept.get(), &Listener::onScore, "UpdateScore");
    scene->addChild(kept.get());
    scene->addChild(entering.get());

    // Exit removes the observer and entering adds it again, leaving one registration and therefore
    // a score of 1, not 2.
    entering->removeFromParentAndCleanup(false);
    scene->addChild(entering.get());
    kept->removeFromParentAndCleanup(true);
    nc()->postNotification("UpdateScore");
    EXPECT_EQ(kept->scores, 0) << "cleaned up, still held, must not hear";
    EXPECT_EQ(entering->scores, 1) << "exited and entered again";
    // Makes entering leave the scene, and so unregister in onExit, while the test still holds it.
    scene->removeAllChildren();
}

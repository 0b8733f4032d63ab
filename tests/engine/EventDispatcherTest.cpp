/*
 * Checks how touches and keys reach listeners attached to nodes: the asking order, claiming,
 * swallowing, cancelling, and removals made while a touch is being delivered. listen() registers a
 * listener that writes a code per event into log, so an expected string spells out who was called
 * and when. A touch is offered from the top node down, and its later events go only to listeners
 * that claimed it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class Input : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        checkLeaks = true;
        scene = runScene();
    }

    // A node with a listener that appends its name to the log and claims when asked to.
    EventListenerTouchOneByOne* listen(Node* node, char name, bool claim = true, bool swallow = true) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The codes for a listener named a are a for began, A for moved, .a for ended and !a for
        // cancelled. Names must be lower case letters, since the move code is the name shifted to
        // upper case.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log += name;
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log += static_cast<char>(name - 'a' + 'A');
            lastDelta = t->getDelta();
        };
        l->onTouchEnded = [this, name](Touch*, Event*) {
            log += '.';
            log += name;
        };
        l->onTouchCancelled = [this, name](Touch*, Event*) {
            log += '!';
            log += name;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    std::string log;
    Vec2 lastDelta;
};

}  // namespace

// Nobody claims, so the touch passes through the whole order: high, its child under, then later,
// low and finally the scene, their parent. For the same reason there are no end marks.
TEST_F(Input, TopMostNodeIsAskedFirst) {
    Node* low = child(scene, 0);
    Node* high = child(scene, 5);
    Node* later = child(scene, 0);  // same z as low, added later: above it
    Node* under = child(high, -1);  // drawn below high itself
    listen(low, 'a', false);
    listen(high, 'b', false);
    listen(later, 'c', false);
    listen(under, 'd', false);
    listen(scene, 'e', false);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, "bdcae");
}

// Swallowing counts only together with a claim: in the third case t is set to swallow, yet b is
// asked because t returned false. In the second case both claim, so both receive the end, top
// first.
TEST_F(Input, ClaimAndSwallow) {
    struct Case {
        const char* what;
        bool topClaims, topSwallows;
        const char* expected;
    };
    const Case cases[] = {
        {"claimed and swallowed", true, true, "t.t"},
        {"claimed, not swallowed", true, false, "tb.t.b"},
        {"not claimed", false, true, "tb.b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Node* bottom = child(scene, 0);
        Node* top = child(scene, 1);
        listen(bottom, 'b');
        listen(top, 't', c.topClaims, c.topSwallows);
        tap(Vec2(5, 5));
        EXPECT_EQ(log, c.expected);
        // Removing the nodes takes their listeners with them; otherwise they would answer in the
        // next round.
        bottom->removeFromParent();
        top->removeFromParent();
    }
}

TEST_F(Input, MovesGoToTheClaimerWithTheirDelta) {
    Node* n = child(scene, 0);
    listen(n, 'a');
    touchDown(Vec2(10, 10));
    touchMove(Vec2(15, 12));
    EXPECT_EQ(lastDelta, Vec2(5, 2));
    // The delta is measured from the previous position, not from where the touch began: (15, 20) -
    // (15, 12) = (0, 8).
    touchMove(Vec2(15, 20));
    EXPECT_EQ(lastDelta, Vec2(0, 8));
    touchUp(Vec2(15, 20));
    touchMove(Vec2(30, 30));  // after the end: nobody
    EXPECT_EQ(log, "aAA.a");
}

TEST_F(Input, TwoFingersAreIndependent) {
    Node* n = child(scene, 0);
    listen(n, 'a');
    touchDown(Vec2(1, 1), 1);
    touchDown(Vec2(2, 2), 2);
    touchUp(Vec2(1, 1), 1);
    touchMove(Vec2(3, 3), 2);
    touchCancel(Vec2(3, 3), 2);
    // Two fingers down, finger 1 lifts, finger 2 moves, finger 2 is cancelled. The end of finger 1
    // leaves the claim on finger 2 intact.
    EXPECT_EQ(log, "aa.aA!a");
    // A Began for a finger already down cancels the old touch first.
    log.clear();
    touchDown(Vec2(1, 1), 7);
    touchDown(Vec2(1, 1), 7);
    EXPECT_EQ(log, "a!aa");
}

TEST_F(Input, CancellingAllEndsEveryFingerInIdOrder) {
    Node* n = child(scene, 0);
    EventListenerTouchOneByOne* l = listen(n, 'a');
    l->onTouchCancelled = [this](Touch* t, Event*) { log += std::to_string(t->getID()); };
    // Pressed as 5, 2, 9 but cancelled as 2, 5, 9, so the order does not depend on which finger
    // came first.
    for (int id : {5, 2, 9}) touchDown(Vec2(1, 1), id);
    director()->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(log, "aaa259");
    // None of them is in progress any more: their moves and ends reach nobody.
    log.clear();
    for (int id : {5, 2, 9}) {
        touchMove(Vec2(2, 2), id);
        touchUp(Vec2(2, 2), id);
    }
    EXPECT_EQ(log, "");
}

TEST_F(Input, OnlyRunningNodesListenAndReAddResumes) {
    // The extra reference keeps the node alive while it has no parent.
    RefPtr<Node> n(Node::create());
    listen(n.get(), 'a');
    tap(Vec2());
    EXPECT_EQ(log, "");
    scene->addChild(n.get());
    tap(Vec2());
    // Without clean-up the listener is only suspended and works again after the next addChild().
    n->removeFromParentAndCleanup(false);
    tap(Vec2());
    scene->addChild(n.get());
    tap(Vec2());
    EXPECT_EQ(log, "a.aa.a");
    n->removeFromParent();  // with clean-up: listener gone for good
    scene->addChild(n.get());
    tap(Vec2());
    EXPECT_EQ(log, "a.aa.a");
}

TEST_F(Input, ListenerRemovedDuringDispatchIsNeverCalledAgain) {
    Node* top = child(scene, 1);
    Node* bottom = child(scene, 0);
    // Neither b nor, by default, lt swallows, so b would be asked next; its removal inside lt's
    // callback must prevent that.
    auto* lb = listen(bottom, 'b', true, false);
    auto* lt = EventListenerTouchOneByOne::create();
    lt->onTouchBegan = [&](Touch*, Event*) {
        log += 't';
        director()->getEventDispatcher()->removeEventListener(lb);
        return true;
    };
    lt->onTouchEnded = [&](Touch*, Event*) { log += ".t"; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(lt, top);
    tap(Vec2());
    EXPECT_EQ(log, "t.t");

    // A claimer that removes another claimer mid-move, and then frees its own node.
    log.clear();
    top->removeFromParent();
    Node* a = child(scene, 3);
    Node* b = child(scene, 2);
    auto* la = EventListenerTouchOneByOne::create();
    auto* lb2 = listen(b, 'b', true, false);
    la->onTouchBegan = [](Touch*, Event*) { return true; };
    // The first move drops lb2 before its turn and then la's own node, so B is not logged and the
    // later move and end reach nobody. The callback still uses its captures after removing a, so
    // the listener has to stay alive until it returns.
    la->onTouchMoved = [&, a](Touch*, Event*) {
        director()->getEventDispatcher()->removeEventListener(lb2);
        a->removeFromParent();
        log += 'm';
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    touchDown(Vec2());
    touchMove(Vec2(1, 1));
    touchMove(Vec2(2, 2));
    touchUp(Vec2(2, 2));
    EXPECT_EQ(log, "bm");
}

TEST_F(Input, TouchCallbackThatRemovesItsOwnNode) {
    Node* n = child(scene, 0);
    // Starts false, so the test also fails if the callback is not called.
    bool alive = false;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, n](Touch*, Event*) {
        n->removeFromParent();
        alive = n->getParent() == nullptr;  // still valid: kept until the callback returns
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tap(Vec2());
    step(1);
    EXPECT_TRUE(alive);
}

TEST_F(Input, NotificationNodeIsAboveTheScene) {
    Node* note = Node::create();
    director()->setNotificationNode(note);
    note->onEnter();
    listen(note, 'n', false);
    // Even z = 100 inside the scene stays below the notification node.
    listen(child(scene, 100), 's', false);
    tap(Vec2());
    EXPECT_EQ(log, "ns");
    note->onExit();
}

TEST_F(Input, KeysAndDisabling) {
    std::string keys;
    auto* kl = EventListenerKeyboard::create();
    kl->onKeyReleased = [&](int code, Event*) { keys += std::to_string(code) + ";"; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(kl, scene);
    keyRelease(KeyCode::Back);
    keyPress(KeyCode::Back);  // no press handler: ignored
    EXPECT_EQ(keys, "6;");
    listen(scene, 'a');
    // While disabled, the dispatcher drops input and does not queue it, so nothing turns up after
    // it is enabled again.
    director()->getEventDispatcher()->setEnabled(false);
    keyRelease(KeyCode::Back);
    tap(Vec2());
    director()->getEventDispatcher()->setEnabled(true);
    EXPECT_EQ(keys, "6;");
    EXPECT_EQ(log, "");
}

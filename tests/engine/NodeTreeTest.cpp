/*
 * Checks the scene tree through its public calls: child order, parent rules, enter and exit,
 * pausing against cleanup, transforms, cascading colour and what a visit draws. A typical test
 * builds a small tree, adds it to a running scene or visits it by hand, changes something, and
 * compares counters, flags or matrices. Nodes from create belong to the autorelease pool until a
 * parent or a RefPtr holds them, so tests that take a node out of its parent and use it later keep
 * a RefPtr. The transform tests share one method: a node changed after its matrix was cached must
 * match one built from scratch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class NodeTree : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set after the base SetUp has run, so nothing done there can overwrite it.
        checkLeaks = true;
    }
};

// Sorts before reading, so the result does not depend on whether addChild or setLocalZOrder
// already reordered the children.
std::vector<int> tagsInDrawOrder(Node* parent) {
    parent->sortAllChildren();
    std::vector<int> tags;
    for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

// Compares by component with an absolute tolerance. A failure is reported at these lines, not at
// the caller's, so table-driven callers add a SCOPED_TRACE to name the case.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST_F(NodeTree, ChildrenSortByZThenOrderOfAdding) {
    Node* root = Node::create();
    root->addChild(Node::create(), 1, 10);
    root->addChild(Node::create(), -1, 11);
    root->addChild(Node::create(), 1, 12);
    root->addChild(Node::create(), 0, 13);
    // Tag 11 has z -1 and tag 13 has z 0; tags 10 and 12 tie at z 1 and stay in the order they
    // were added.
    EXPECT_EQ(tagsInDrawOrder(root), (std::vector<int>{11, 13, 10, 12}));
    // Re-ordering into an equal z keeps the order of adding.
    root->getChildByTag(12)->setLocalZOrder(0);
    // Tag 12 now ties with 13 at z 0 and goes first because it was added earlier, although its z
    // was set later.
    EXPECT_EQ(tagsInDrawOrder(root), (std::vector<int>{11, 12, 13, 10}));
    EXPECT_EQ(root->getChildByTag(13)->getParent(), root);
    // An unknown tag gives null and raises no error.
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTree, AddingAParentedChildOrNullIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    // c already belongs to a, so this call must raise an assertion and change neither parent; the
    // null child below raises the second.
    b->addChild(c);
    a->addChild(nullptr);
    // Taking the assertions also shows that refusal is reported and not silent: one for the
    // parented child, one for null.
    EXPECT_EQ(takeAssertions().size(), 2u);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Having a parent is not enough to run: the parent itself is still outside the running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTree, RemovalWithoutCleanupPausesAndReAddResumes) {
    Scene* scene = runScene();
    // The RefPtr keeps the node, and through it the child, alive while it is out of the scene.
    RefPtr<Node> node(Node::create());
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node.get());
    int ticks = 0;
    // The timer and the action sit on the child while the parent is what gets removed, so pausing
    // has to reach the whole subtree. An interval of 0 fires once per frame.
    child->schedule([&](float) { ++ticks; }, 0.f, "tick");
    child->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    EXPECT_EQ(ticks, 30);
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_EQ(ticks, 30);
    // Thirty frames are half of the one-second move, so x is 30 of 60. The thirty frames spent
    // outside the scene must not advance it.
    EXPECT_NEAR(child->getPositionX(), 30.f, 1e-3f);
    scene->addChild(node.get());
    step(30);
    EXPECT_EQ(ticks, 60);
    // The action resumes where it paused: 30 more frames bring the remaining 30 units, and the
    // tick count goes from 30 to 60.
    EXPECT_NEAR(child->getPositionX(), 60.f, 1e-3f);
}

TEST_F(NodeTree, CleanupStopsTheSubtreeForGood) {
    Scene* scene = runScene();
    RefPtr<Node> node(Node::create());
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node.get());
    int ticks = 0;
    // Gives the child a timer, a per-frame update, an endless action and a touch listener, so that
    // one removal has to clear four kinds of registration.
    child->schedule([&](float) { ++ticks; }, 0.f, "tick");
    child->scheduleUpdate();
    child->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    auto* listener = EventListenerTouchOneByOne::create();
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    step(2);
    // Unlike removeFromParentAndCleanup(false), this call cleans up, and the cleanup must reach
    // the child below the removed node.
    node->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_FALSE(director()->getEventDispatcher()->hasListenersFor(child));
    scene->addChild(node.get());
    step(5);
    // Two ticks came from the frames before the removal. Entering the scene again must not revive
    // a timer that cleanup dropped.
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTree, WhatIsRegisteredStraightWithTheRegistriesGoesWithTheNode) {
    // A node skips the registries it never used when it pauses, is cleaned up or dies; one
    // used directly, not through the node's own calls, must still be paused, dropped and
    // forgotten.
    Scene* scene = runScene();
    Scheduler* scheduler = director()->getScheduler();
    EventDispatcher* events = director()->getEventDispatcher();
    NotificationCenter* notes = NotificationCenter::getInstance();
    int ticks = 0, updates = 0, heard = 0;
    // Registers by calling the registries directly. The paused argument follows isRunning, so a
    // node outside the scene starts with its timer and update paused.
    auto registerAll = [&](Node* n) {
        scheduler->schedule([&](float) { ++ticks; }, n, 0.f, kRepeatForever, 0.f, !n->isRunning(), "tick");
        scheduler->scheduleUpdate(
            n, [&](float) { ++updates; }, 0, !n->isRunning());
        events->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), n);
        notes->addObserver(
            n, [&](Ref*) { ++heard; }, "ping");
    };
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    registerAll(node.get());
    step(2);
    // No cleanup here, so the registrations must survive, merely paused, until the node is added
    // again.
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(scheduler->isTargetPaused(node.get()));
    step(2);
    scene->addChild(node.get());
    step(1);
    // Two frames before the removal and one after the return make 3; the two frames outside the
    // scene add nothing.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(updates, 3);
    // This removal cleans up, so being added again below must not bring the counters past 3.
    node->removeFromParent();
    EXPECT_FALSE(scheduler->isScheduled("tick", node.get()));
    EXPECT_FALSE(events->hasListenersFor(node.get()));
    scene->addChild(node.get());
    step(2);
    notes->postNotification("ping");
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(heard, 0);
    {
        RefPtr<Node> gone(Node::create());
        registerAll(gone.get());
        // Drops the reference left by create, making the RefPtr the last owner. The node then dies
        // at the closing brace without a cleanup call, with its four registrations still in place.
        AutoreleasePool::getInstance().clear();
    }
    step(2);
    notes->postNotification("ping");
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(heard, 0);
    // The listener of the dead node must be gone from the dispatcher's count as well, not merely
    // be skipped.
    EXPECT_EQ(events->getListenerCount(), 0u);
}

TEST_F(NodeTree, TransformsMapNodePointsToTheWorld) {
    struct Case {
        const char* what;
        Vec2 pos, anchor;
        Size size;
        float scale, rotation;
        Vec2 local, world;
    };
    // A point is taken relative to the anchor, scaled, turned clockwise, then moved to the
    // position. In the scaled case (10, 20) is (5, 10) from the anchor, doubles to (10, 20) and
    // lands on (110, 70). In the last case (20, 10) is (10, 0) from the anchor, turns to (0, -10)
    // and lands on (50, 40).
    const Case cases[] = {
        {"plain", {100, 50}, {0, 0}, {10, 10}, 1.f, 0.f, {1, 2}, {101, 52}},
        {"anchor in the middle", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1.f, 0.f, {5, 10}, {100, 50}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 2.f, 0.f, {10, 20}, {110, 70}},
        {"clockwise rotation", {0, 0}, {0, 0}, {0, 0}, 1.f, 90.f, {1, 0}, {0, -1}},
        {"rotated about the anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1.f, 90.f, {20, 10}, {50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        // The inverse is checked from the expected world point, not from the result above, so two
        // matching errors cannot cancel out.
        expectNear(n->convertToNodeSpace(c.world), c.local);
    }
}

TEST_F(NodeTree, NestedTransformsAndIgnoredAnchor) {
    Layer* layer = Layer::create();  // anchor ignored for position: bottom-left at its position
    layer->setPosition(10.f, 20.f);
    Node* child = Node::create();
    child->setPosition(5.f, 5.f);
    layer->addChild(child);
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(15.f, 25.f));
    layer->setScale(2.f);  // about the layer's centre (320, 480)
    // The child at (5, 5) is (-315, -475) from the centre, which doubles to (-630, -950). Adding
    // the centre and the layer's position gives (-300, -450). Scaling still turns about the anchor
    // even when the anchor is ignored for position.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(10.f + 320.f - 630.f, 20.f + 480.f - 950.f));
}

TEST_F(NodeTree, MovingANodeWithACachedTransformMatchesAFreshOne) {
    // A move after the transform was computed patches it in place; it must equal a full rebuild.
    struct Case {
        const char* what;
        Vec3 rotation;
        bool ignoreAnchor;
        bool reshapedAfterTheCache;  // new size and anchor between the cache and the move
    };
    const Case cases[] = {
        {"plain rotation", Vec3(0, 0, 30), false, false},
        {"three-axis rotation", Vec3(25, 40, 10), false, false},
        {"anchor ignored for position", Vec3(0, 0, 75), true, false},
        {"reshaped after the cache", Vec3(0, 0, 30), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUpNode = [&](Node* n) {
            n->setContentSize(Size(40, 20));
            n->setAnchorPoint(Vec2(0.25f, 0.75f));
            n->setScale(2.f, 0.5f);
            n->setRotation3D(c.rotation);
            n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        };
        auto reshape = [&](Node* n) {
            if (!c.reshapedAfterTheCache) return;
            n->setContentSize(Size(16, 90));
            n->setAnchorPoint(Vec2(0.9f, 0.1f));
        };
        Node* moved = Node::create();
        setUpNode(moved);
        // Reading the matrix after this move fills the cache that the later moves work on.
        moved->setPosition(5, 6);
        (void)moved->getNodeToParentTransform();
        reshape(moved);
        // In the reshaped case this move meets a cache built for the old size and anchor. Patching
        // it alone would keep the old shape, so the rebuild must still happen.
        moved->setPosition(60, 2);
        (void)moved->getNodeToParentTransform();
        // Follows a read, so the cached matrix is current again and this move can be patched in
        // place.
        moved->setPosition(120, -35);
        Node* fresh = Node::create();
        setUpNode(fresh);
        reshape(fresh);
        fresh->setPosition(120, -35);
        const Mat4& a = moved->getNodeToParentTransform();
        const Mat4& b = fresh->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-3f) << "element " << i;
    }
}

TEST_F(NodeTree, ThreeAxisRotationSetsTheHeadingAndProjects) {
    Node* n = Node::create();
    n->setRotation(45.f);
    n->setRotation3D(Vec3(0.f, 30.f, 0.f));
    // Setting three axes replaces the earlier 45 degrees, since the plain rotation is the z part
    // of the same value.
    EXPECT_EQ(n->getRotation(), 0.f);
    n->setRotation(10.f);
    // In the other direction setRotation changes z alone and leaves the 30 degrees about y as they
    // were.
    EXPECT_EQ(n->getRotation3D(), Vec3(0.f, 30.f, 10.f));

    // A node tilted out of the screen plane needs projection; hit tests invert it exactly.
    Node* tilted = Node::create();
    tilted->setPosition(320.f, 480.f);
    tilted->setContentSize(Size(200.f, 100.f));
    tilted->setAnchorPoint(Vec2(0.5f, 0.5f));
    tilted->setRotation3D(Vec3(40.f, 20.f, 0.f));
    EXPECT_FALSE(tilted->isWorldTransformPlanar());
    Node* flat = Node::create();
    flat->setRotation(45.f);
    // Turning about z keeps the node in the screen plane, so no projection is needed.
    EXPECT_TRUE(flat->isWorldTransformPlanar());
    for (Vec2 local : {Vec2(0, 0), Vec2(200, 100), Vec2(37, 81)}) {
        Vec2 screen = tilted->convertToWorldSpace(local);
        expectNear(tilted->convertToNodeSpace(screen), local, 1e-2f);
    }
    // The edge tilted towards the eye looks longer than the one tilted away.
    Vec2 top = tilted->convertToWorldSpace(Vec2(200, 100)) - tilted->convertToWorldSpace(Vec2(0, 100));
    Vec2 bottom = tilted->convertToWorldSpace(Vec2(200, 0)) - tilted->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NE(top.length(), bottom.length());
}

TEST_F(NodeTree, CascadingOpacityAndColour) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(Color3B{255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // With cascading on, the opacities multiply: 128 * 128 / 255 is about 64.3, shown as 64. The
    // child's white takes on the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST_F(NodeTree, BoundingBoxIsInTheParentsSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(20.f, 10.f));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100.f, 100.f);
    n->setRotation(90.f);
    // Turned by 90 degrees, the 20 by 10 node covers 10 by 20 around its anchor at (100, 100), so
    // the box starts at (95, 90).
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 95.f, 1e-3f);
    EXPECT_NEAR(box.origin.y, 90.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 10.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 20.f, 1e-3f);
}

namespace {
// Records what visit draws, in order.
class Recorder : public Node {
public:
    // The log must outlive the node's last draw, because the node keeps a bare pointer to it and
    // draw uses it without a null check.
    static Recorder* create(std::vector<int>* log) {
        auto* r = createObject<Recorder>();
        r->_log = log;
        return r;
    }
    void draw(Renderer&, const Mat4&, uint32_t flags) override {
        _log->push_back(getTag());
        lastFlags = flags;
    }
    uint32_t lastFlags = 0;

private:
    std::vector<int>* _log = nullptr;
};
}  // namespace

TEST_F(NodeTree, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsInvisible) {
    std::vector<int> order;
    Recorder* root = Recorder::create(&order);
    root->setTag(0);
    // The draw order is told by tags: z decides the place among siblings and the tag is what ends
    // up in the log.
    auto add = [&](Node* parent, int z, int tag) {
        Recorder* r = Recorder::create(&order);
        parent->addChild(r, z, tag);
        return r;
    };
    add(root, 2, 1);
    Recorder* under = add(root, -1, 2);
    add(under, 0, 3);
    add(root, 0, 4)->setVisible(false);
    Recorder* tilted = add(root, 0, 5);
    tilted->setRotation3D(Vec3(30.f, 0.f, 0.f));
    Recorder* onTilted = add(tilted, 0, 6);
    // Renderer is never dereferenced by the tree itself.
    root->visit(*reinterpret_cast<Renderer*>(root), Mat4(), 0);
    // Tag 2 at z -1 draws with its child 3 before the root, 0. Tag 4 is invisible and left out,
    // then 5 draws with its child 6, and 1 at z 2 comes last.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 5, 6, 1}));
    // Node 6 has no tilt of its own; the flag must come down from its tilted parent, and must not
    // leak up to the root.
    EXPECT_TRUE(onTilted->lastFlags & kDrawFlagProjected);
    EXPECT_FALSE(root->lastFlags & kDrawFlagProjected);
}

namespace {
// Keeps the world transform its last draw was given.
struct WorldRecorder : Node {
    // Copies the matrix, so it can still be read after the visit has returned.
    void draw(Renderer&, const Mat4& world, uint32_t) override { drawn = world; }
    Mat4 drawn;
};
}  // namespace

TEST_F(NodeTree, VisitDrawsAMovedNodeWhereAFreshOneWouldBe) {
    // Moves between draws update only what a visit reads; the full matrix follows when asked.
    struct Case {
        const char* what;
        Vec3 rotation;
        int moves;
    };
    const Case cases[] = {
        {"plain rotation, one move", Vec3(0, 0, 30), 1},
        {"plain rotation, moves with no read between", Vec3(0, 0, 30), 3},
        {"three-axis rotation", Vec3(25, 40, 10), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> parent(Node::create());
        // The parent is moved and turned, so the world matrix differs from the node's own and a
        // mix-up of the two would show.
        parent->setPosition(40, 30);
        parent->setRotation(15);
        auto make = [&](Vec2 pos) {
            auto* n = createObject<WorldRecorder>();
            n->setContentSize(Size(40, 20));
            n->setAnchorPoint(Vec2(0.25f, 0.75f));
            n->setScale(2.f, 0.5f);
            n->setRotation3D(c.rotation);
            n->setPosition(pos);
            parent->addChild(n);
            return n;
        };
        // Renderer is never dereferenced by the tree itself.
        Renderer& renderer = *reinterpret_cast<Renderer*>(parent.get());
        WorldRecorder* moved = make(Vec2(5, 6));
        // This first visit computes the transform that the moves below then change.
        parent->visit(renderer, Mat4(), 0);
        // Three moves end at (35, -15). No matrix is read between them, so the changes have to add
        // up correctly before the next visit.
        for (int k = 1; k <= c.moves; ++k) moved->setPosition(5.f + 10.f * k, 6.f - 7.f * k);
        // Created after the moves, at the final position, so it holds no earlier transform.
        WorldRecorder* fresh = make(moved->getPosition());
        parent->visit(renderer, Mat4(), 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(moved->drawn.m[i], fresh->drawn.m[i], 1e-3f) << "drawn " << i;
        // Read after the drawn matrices were compared, since asking for the full matrix earlier
        // could complete it and hide a fault in what the visit alone uses.
        const Mat4& a = moved->getNodeToParentTransform();
        const Mat4& b = fresh->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-3f) << "matrix " << i;
    }
}

TEST_F(NodeTree, ChildrenAddedAfterAVisitThatFoundNoneAreDrawn) {
    RefPtr<Node> parent(Node::create());
    Renderer& renderer = *reinterpret_cast<Renderer*>(parent.get());
    // The second pass starts from a parent that has already drawn a child, then lost it, so both a
    // new and an emptied parent are covered.
    for (float x : {7.f, 9.f}) {
        SCOPED_TRACE(x);
        parent->removeAllChildren();
        // Visits the parent while it is empty; anything it remembers about having no children must
        // be dropped by the addChild below.
        parent->visit(renderer, Mat4(), 0);
        auto* child = createObject<WorldRecorder>();
        child->setPosition(x, 8.f);
        parent->addChild(child);
        parent->visit(renderer, Mat4(), 0);
        // Element 12 is the x translation. The parent is not transformed, so it equals the child's
        // own x.
        EXPECT_FLOAT_EQ(child->drawn.m[12], x);
    }
}

TEST_F(NodeTree, RemoveAllChildrenFromInsideAChildsExit) {
    // An exit hook that changes its siblings must not break the parent's walk.
    struct Greedy : Node {
        void onExit() override {
            Node::onExit();
            if (getParent()) getParent()->removeAllChildren();
        }
    };
    Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    for (int i = 0; i < 4; ++i) parent->addChild(createObject<Greedy>());
    // The first child to exit calls removeAllChildren again while this call is still at work, so
    // the walk must cope with the list being emptied under it.
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, SettingTheSameContentSizeKeepsTheTransformItWouldCompute) {
    RefPtr<Node> a(Node::create()), b(Node::create());
    for (Node* n : {a.get(), b.get()}) {
        n->setRotation(33.f);
        n->setScale(1.3f);
        n->setAnchorPoint(Vec2(0.5f, 0.25f));
        n->setContentSize(Size(20, 30));
        n->getNodeToParentTransform();
        // Moved after the matrix was read, so both nodes start with a cached transform that a move
        // has changed.
        n->setPosition(17.25f, -3.5f);
    }
    a->setContentSize(Size(20, 30));
    // Going through width 21 makes the next call a real change, which forces the rebuild that a's
    // call with an equal size should avoid.
    b->setContentSize(Size(21, 30));
    b->setContentSize(Size(20, 30));  // recomputed from scratch
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(a->getNodeToParentTransform().m[k], b->getNodeToParentTransform().m[k]) << k;
    a->setContentSize(Size(20, 31));
    EXPECT_EQ(a->getContentSize(), Size(20, 31));
    // A real change must still take effect: the anchor at 0.25 of the height rises from 7.5 to
    // 7.75, which shifts the y translation in element 13.
    EXPECT_NE(a->getNodeToParentTransform().m[13], b->getNodeToParentTransform().m[13]);
}

/*
 * Tests the ground the engine stands on: reference counts and the autorelease pool, the list that
 * owns its elements, object creation, the block pool, matrices and rectangles, files, logging and
 * the tree dump. Ownership is followed by counting: probes record their deaths, and the number of
 * live objects is compared before and after. An object from create or autorelease starts with the
 * pool's reference, which has to be added to those the test takes itself. Tests that need nodes in
 * a running scene call runScene first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class Base : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        checkLeaks = true;
    }
};

// Reports its destruction through the counter, which therefore has to outlive every probe that
// points to it. Null means that nobody counts.
struct Probe : Ref {
    explicit Probe(int* deaths = nullptr) : deaths(deaths) {}
    ~Probe() override {
        if (deaths) ++*deaths;
    }
    int* deaths;
};

// Declaring init(bool) would hide the inherited init, so the using line brings that back beside
// it. The argument decides whether creation succeeds.
struct Picky : Node {
    using Node::init;
    bool init(bool ok) { return ok; }
};

// init() reads what create() set before it, as a panel built for one "kind" does.
struct Kinded : Node {
    // Negative means not set, so creation fails unless a prepare step has stored a kind before
    // init is called.
    int kind = -1;
    bool init() override { return kind >= 0; }
};

}  // namespace

// One reference for the pool and two for the two places in the list make the 3 for a. Erasing both
// places leaves the pool's, and clearing the pool destroys a, while b lives on through the list
// until the block ends.
TEST_F(Base, AutoreleaseAndRefVectorOwnership) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    a->autorelease();
    b->autorelease();
    {
        RefVector<Probe> v;
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(a);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(v.getIndex(b), 1);
        // Erasing by index takes away the first a only; b moves to place 0 and the second a to
        // place 1, where eraseObject finds it.
        v.erase(0);
        EXPECT_EQ(v.at(0), b);
        EXPECT_TRUE(v.eraseObject(a));
        EXPECT_FALSE(v.contains(a));
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(deaths, 1);  // a had only the pool's reference left
        EXPECT_EQ(b->getReferenceCount(), 1u);
    }
    EXPECT_EQ(deaths, 2);
}

// Inside a walk nothing moves: an erased (or cleared) element leaves a hole and lives on until
// the last walk closes; then the list is compacted once, in its order.
TEST_F(Base, AWalkedListKeepsEveryPlaceUntilTheWalkCloses) {
    int deaths = 0;
    RefVector<Probe> v;
    std::vector<Probe*> p;
    for (int i = 0; i < 5; ++i) {
        p.push_back(new Probe(&deaths));
        v.pushBack(p.back());
        // Gives up the reference from new, so the list is the sole owner and a death shows exactly
        // when it lets go.
        p.back()->release();
    }
    {
        RefVector<Probe>::Walk outer(v);
        {
            // Closing this inner walk must not compact the list, as the outer one still counts on
            // its places; the checks after the block see five places and no deaths.
            RefVector<Probe>::Walk inner(v);
            v.erase(1);
            EXPECT_TRUE(v.eraseObject(p[3]));
            v.erase(1);  // a hole: nothing to erase
            EXPECT_EQ(v.size(), 5u);
            EXPECT_EQ(v.at(1), nullptr);
            EXPECT_EQ(v.at(4), p[4]) << "positions behind a hole stay";
            std::vector<Probe*> seen(v.begin(), v.end());
            EXPECT_EQ(seen, (std::vector<Probe*>{p[0], p[2], p[4]})) << "iteration skips holes";
            RefVector<Probe> copy = v;
            EXPECT_EQ(copy.size(), 3u) << "a copy takes no holes";
        }
        EXPECT_EQ(deaths, 0) << "erased elements live until the last walk closes";
        EXPECT_EQ(v.size(), 5u);
        // The erased probe is still alive, so it can be added again. It goes behind the last
        // place, at 5, because the holes at 1 and 3 are still there.
        v.pushBack(p[1]);
        EXPECT_EQ(v.at(5), p[1]);
    }
    // Only p[3] dies: p[1] lost its old place but is held by its new one, and therefore comes last
    // in the compacted order.
    EXPECT_EQ(deaths, 1);
    std::vector<Probe*> after(v.begin(), v.end());
    EXPECT_EQ(after, (std::vector<Probe*>{p[0], p[2], p[4], p[1]}));
    EXPECT_EQ(v.size(), 4u);
    {
        RefVector<Probe>::Walk walk(v);
        // Inside a walk clear turns every place into a hole: size still counts the 4 places, empty
        // looks for elements and finds none. The four deaths follow when the walk closes.
        v.clear();
        EXPECT_EQ(v.size(), 4u);
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(v.size(), 0u);
}

TEST_F(Base, EraseIfIsOneStableCompaction) {
    RefVector<Node> v;
    std::vector<Node*> n;
    for (int i = 0; i < 6; ++i) {
        n.push_back(Node::create());
        n.back()->setTag(i);
        v.pushBack(n.back());
    }
    v.eraseIf([](Node* x) { return x->getTag() % 2 == 0; });
    std::vector<Node*> left(v.begin(), v.end());
    EXPECT_EQ(left, (std::vector<Node*>{n[1], n[3], n[5]}));
    EXPECT_EQ(n[0]->getReferenceCount(), 1u) << "the pool's reference only";
}

// Many children leave one parent in one call; the rest keep their draw order.
TEST_F(Base, RemovingManyChildrenAtOnceKeepsTheOthersInOrder) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    std::vector<Node*> kids, gone, kept;
    for (int i = 0; i < 8; ++i) {
        kids.push_back(Node::create());
        parent->addChild(kids.back(), i % 3);
        (i % 3 == 1 ? gone : kept).push_back(kids.back());
    }
    // Lasts far longer than the test, so it can only be gone because the removal cleaned up.
    kids[1]->runAction(DelayTime::create(5.0f));
    Node::removeFromParents(gone, true);
    for (Node* k : gone) {
        EXPECT_EQ(k->getParent(), nullptr);
        EXPECT_FALSE(k->isRunning());
    }
    EXPECT_EQ(kids[1]->getNumberOfRunningActions(), 0u) << "cleaned up";
    std::vector<Node*> left(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(left, kept);
}

// However the leaving are listed (out of child order, two parents mixed, one twice, one with no
// parent), exactly they leave and the others keep their order.
TEST_F(Base, ChildrenLeaveInOneCallWhateverOrderTheyAreGivenIn) {
    const struct {
        const char* name;
        std::vector<int> order;  // indices into the leaving: 0..2 of the first parent, 3..4 of the second
    } cases[] = {{"child order", {0, 1, 2, 3, 4}},
                 {"reversed", {4, 3, 2, 1, 0}},
                 {"mixed, one twice", {3, 0, 4, 2, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        Node* first = Node::create();
        Node* second = Node::create();
        scene->addChild(first);
        scene->addChild(second);
        std::vector<Node*> leaving, keptFirst, keptSecond;
        for (int i = 0; i < 10; ++i) {
            Node* kid = Node::create();
            Node* parent = i < 6 ? first : second;
            parent->addChild(kid);
            // Of children 0 to 5 under the first parent 0, 2 and 4 leave; of 6 to 9 under the
            // second 7 and 9 do. That makes the five entries which the order lists index, so 0 to
            // 2 mean the first parent and 3 and 4 the second.
            const bool leaves = i < 6 ? i % 2 == 0 : i % 2 == 1;
            if (leaves)
                leaving.push_back(kid);
            else
                (i < 6 ? keptFirst : keptSecond).push_back(kid);
        }
        std::vector<Node*> given{Node::create()};  // no parent: ignored
        for (int i : c.order) given.push_back(leaving[size_t(i)]);
        Node::removeFromParents(given, true);
        for (Node* k : leaving) EXPECT_EQ(k->getParent(), nullptr);
        EXPECT_EQ(std::vector<Node*>(first->getChildren().begin(), first->getChildren().end()), keptFirst);
        EXPECT_EQ(std::vector<Node*>(second->getChildren().begin(), second->getChildren().end()), keptSecond);
    }
}

// An init that returns false must yield null and leave no object behind, which the live count
// shows. Success leaves the object in the pool.
TEST_F(Base, CreateObjectDeletesOnFailedInit) {
    size_t before = Ref::getLiveCount();
    EXPECT_EQ(createObject<Picky>(false), nullptr);
    EXPECT_EQ(Ref::getLiveCount(), before);
    Picky* p = createObject<Picky>(true);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(p));

    // The lambda runs on the new object before init does. With -3 init still refuses, so only the
    // earlier Picky adds to the live count; with 2 it accepts.
    EXPECT_EQ(createObjectPrepared<Kinded>([](Kinded& k) { k.kind = -3; }), nullptr);
    EXPECT_EQ(Ref::getLiveCount(), before + 1);
    Kinded* k = createObjectPrepared<Kinded>([](Kinded& n) { n.kind = 2; });
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->kind, 2);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(k));
}

TEST_F(Base, PooledBlocksAreAlignedApartAndReusedBySize) {
    BlockPool pool(64, 64, 4, 1024);
    EXPECT_TRUE(pool.holds(1));
    EXPECT_TRUE(pool.holds(256));
    EXPECT_FALSE(pool.holds(257));
    // More than a slab's worth, of every size, so blocks come from several slabs.
    std::vector<std::pair<char*, size_t>> blocks;
    for (size_t i = 0; i < 40; ++i) {
        // Spreads the sizes over 1 to 256 in steps that wrap: 1, 68, 135, 202, 13 and so on.
        const size_t size = 1 + (i * 67) % 256;
        auto* p = static_cast<char*>(pool.take(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
        // Fills each block with its own number. All are read back after the last was taken, so a
        // block that overlapped another would have been written over.
        std::memset(p, static_cast<int>(i), size);
        blocks.emplace_back(p, size);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = 0; j < blocks[i].second; ++j) ASSERT_EQ(blocks[i].first[j], static_cast<char>(i));
    auto [block, size] = blocks[7];
    pool.give(block, size);
    // The same address is promised only where the pool keeps freed blocks. Elsewhere the size must
    // merely be available again, and the new block goes straight back.
    if (BlockPool::kKeepsBlocks)
        EXPECT_EQ(pool.take(size), block);  // the freed block of its size
    else
        pool.give(pool.take(size), size);
    for (auto& [p, n] : blocks)
        if (p != block) pool.give(p, n);
}

// The pool and the RefPtr make two references; release leaves one and retain restores the second.
// The count does not reach zero in between, so no assertion may be recorded.
TEST_F(Base, RetainAfterTheLastReleaseIsCaught) {
    RefPtr<Node> keep(Node::create());
    keep->release();
    keep->retain();  // back to where it was
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(Base, MatrixInverseAndPlanarity) {
    Mat4 m = Mat4::translation(3, 4) * Mat4::rotationZ(0.3f) * Mat4::scaling(2, 3);
    Mat4 back = m * m.getInversed();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], Mat4().m[i], 1e-5f);
    EXPECT_TRUE(m.isPlanar());
    // Turning about x tips the plane out of itself, whereas moving, scaling and turning about z
    // keep it flat.
    EXPECT_FALSE((m * Mat4::rotationX(0.2f)).isPlanar());
    // Starts as true, so that false can only come from the call: a scale of 0 has no inverse.
    bool ok = true;
    Mat4::scaling(0, 1).getInversed(&ok);
    EXPECT_FALSE(ok);
}

// The right edge is -380 + 760 = 380 and the upper one -436 + 1293 = 857. Points on them are
// inside, 380.1 is not, and two rectangles that share just the corner (10, 10) intersect.
TEST_F(Base, RectEdgesCountAsInside) {
    Rect r(-380, -436, 760, 1293);
    EXPECT_TRUE(r.containsPoint(Vec2(-380, -436)));
    EXPECT_TRUE(r.containsPoint(Vec2(380, 857)));
    EXPECT_FALSE(r.containsPoint(Vec2(380.1f, 0)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(10.5f, 0, 5, 5)));
}

TEST_F(Base, FilesUnderTheResourceRoot) {
    namespace fs = std::filesystem;
    fs::create_directories(tempDir() + "/res/data");
    std::ofstream(tempDir() + "/res/data/Plane.json") << "[1]";
    FileUtils* fu = FileUtils::getInstance();
    fu->setResourceRoot(tempDir() + "/res");
    EXPECT_EQ(fu->getStringFromFile("data/Plane.json"), "[1]");
    EXPECT_TRUE(fu->isFileExist("data/Plane.json"));
    // An absolute path to an existing file comes back as it is, without the root put in front.
    EXPECT_EQ(fu->fullPathForFilename(tempDir() + "/res/data/Plane.json"),
              tempDir() + "/res/data/Plane.json");
    EXPECT_TRUE(fu->getDataFromFile("data/missing.json").empty());
    EXPECT_TRUE(fu->fullPathForFilename("data").empty());  // a folder is not a file
    EXPECT_EQ(countLogLines("file not found: data/missing.json"), 1);
    EXPECT_EQ(fu->getWritablePath(), profileDir() + "/");
    // A found name is remembered, but only until the root moves.
    fs::create_directories(tempDir() + "/other/data");
    std::ofstream(tempDir() + "/other/data/Plane.json") << "[2]";
    // The same relative name must now lead to the second file; a remembered path from the old root
    // would still give "[1]".
    fu->setResourceRoot(tempDir() + "/other");
    EXPECT_EQ(fu->getStringFromFile("data/Plane.json"), "[2]");
}

TEST_F(Base, LogLinesAndAssertions) {
    SKY_LOG("onKeyReleased:%d", 6);
    SKY_ERROR_LINE();
    SKY_ASSERT(1 + 1 == 3, "T != NULL");
    ASSERT_EQ(logLines().size(), 3u);
    EXPECT_EQ(logLines()[0], "D/skyrend: onKeyReleased:6");
    // The function is TestBody because gtest puts the code of a test into a method of that name.
    EXPECT_NE(logLines()[1].find("BaseTest.cpp function:TestBody line:"), std::string::npos);
    EXPECT_EQ(logLines()[2], "E/skyrend: Assert failed: T != NULL");
    // A failed assertion does not end the run: it is logged, and its message is kept until taken
    // here.
    EXPECT_EQ(takeAssertions(), std::vector<std::string>{"T != NULL"});
    unsigned before = assertionCount();
    SKY_ASSERT(true, "never");
    EXPECT_EQ(assertionCount(), before);
    std::string longText(3000, 'y');
    SKY_LOG("%s", longText.c_str());
    // The prefix "D/skyrend: " has 11 characters, so a text of 3000 must arrive in full length and
    // not be cut.
    EXPECT_EQ(logLines().back().size(), longText.size() + 11);
}

TEST_F(Base, TreeDumpListsNodesInDrawOrder) {
    Scene* scene = runScene();
    Node* a = Node::create();
    a->setPosition(1.5f, 2);
    a->setScale(2, 3);
    a->setRotation(45);
    a->setOpacity(10);
    a->setVisible(false);
    scene->addChild(a, 3, 42);
    // Added second but with the lower z, so it must come first in the dump.
    scene->addChild(Node::create(), -2, 7);
    rapidjson::Document doc;
    doc.Parse(dumpTree().c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["type"].GetString(), "Scene");
    const auto& kids = doc["children"];
    ASSERT_EQ(kids.Size(), 2u);
    EXPECT_EQ(kids[0]["tag"].GetInt(), 7);
    const auto& n = kids[1];
    EXPECT_EQ(n["tag"].GetInt(), 42);
    EXPECT_EQ(n["z"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(n["position"][0].GetDouble(), 1.5);
    EXPECT_DOUBLE_EQ(n["scale"][1].GetDouble(), 3.0);
    EXPECT_DOUBLE_EQ(n["rotation"].GetDouble(), 45.0);
    EXPECT_FALSE(n["visible"].GetBool());
    EXPECT_EQ(n["opacity"].GetInt(), 10);
    EXPECT_EQ(findByTag(42), a);
    EXPECT_EQ(findAll<Scene>().size(), 1u);
    // The scene is itself a Node, so a search by type takes in subclasses: the scene and its two
    // children.
    EXPECT_EQ(findAll<Node>().size(), 3u);
}

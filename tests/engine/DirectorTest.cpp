/*
 * Steps the director frame by frame to check scene changes, input during them, pausing,
 * letterboxing and the perspective camera. LoggingScene appends a mark per life-cycle event to a
 * string owned by the fixture, so one comparison checks both which events happened and their
 * order. A replacement takes effect only when step() runs a frame, so the tests compare the log
 * around step() calls. The geometry tests rest on a 640 x 960 design area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class DirectorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        checkLeaks = true;
    }
    std::string log;  // outlives the scenes, which tear-down destroys
};

// A scene that logs its life into a shared string.
class LoggingScene : public Scene {
public:
    // The string is borrowed and written without a null check, so it has to outlive the scene.
    // Without scheduleUpdate() the scene would log no frames.
    static LoggingScene* create(std::string* log, char id) {
        auto* s = createObject<LoggingScene>();
        s->_log = log;
        s->_id = id;
        s->scheduleUpdate();
        return s;
    }
    // The life-cycle hooks run the base class first, then append + for enter, - for exit or x for
    // clean-up, followed by the id. update() appends the bare id.
    void onEnter() override {
        Scene::onEnter();
        *_log += std::string("+") + _id;
    }
    void onExit() override {
        Scene::onExit();
        *_log += std::string("-") + _id;
    }
    void cleanup() override {
        Scene::cleanup();
        *_log += std::string("x") + _id;
    }
    void update(float) override { *_log += _id; }

private:
    std::string* _log = nullptr;
    char _id = '?';
};

}  // namespace

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    director()->runWithScene(LoggingScene::create(&log, 'a'));
    EXPECT_EQ(log, "+a");
    step(1);
    int built = 0;
    // Queued work must still run in the frame that performs the swap.
    director()->getScheduler()->performFunctionInMainThread([&] { ++built; });
    auto* b = LoggingScene::create(&log, 'b');
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene()->getTypeName(), std::string("Scene"));
    EXPECT_NE(director()->getRunningScene(), b);
    step(1);
    EXPECT_EQ(log, "+aa-axa+bb");  // a ran no further frame; b's first frame is this one
    EXPECT_EQ(built, 1);
    EXPECT_EQ(director()->getRunningScene(), b);
}

// b is dropped unentered when c takes its place, so it logs xb but neither +b nor -b. The null
// request is refused with a log line and leaves c pending.
TEST_F(DirectorTest, ASecondReplaceInOneFrameWins) {
    director()->runWithScene(LoggingScene::create(&log, 'a'));
    director()->replaceScene(LoggingScene::create(&log, 'b'));
    director()->replaceScene(LoggingScene::create(&log, 'c'));
    director()->replaceScene(nullptr);
    step(1);
    EXPECT_EQ(log, "+axb-axa+cc");
    EXPECT_EQ(countLogLines("replaceScene: scene is null"), 1);
}

// The transition is itself the scene handed to replaceScene(). It enters b early and later asks
// the director to make b the running scene; a is cleaned up only then, so xa is missing from the
// first log and present in the second.
TEST_F(DirectorTest, TransitionHandsOverAndCleansUp) {
    director()->runWithScene(LoggingScene::create(&log, 'a'));
    auto* b = LoggingScene::create(&log, 'b');
    director()->replaceScene(TransitionScene::create(0.5f, b));
    EXPECT_TRUE(director()->isInTransition());
    step(1);
    // The outgoing scene stopped but is kept for drawing; the incoming one runs.
    EXPECT_EQ(log, "+a-a+bb");
    log.clear();
    // Steps are 1/60 s, so 1 + 29 of them make up the 0.5 s. The swap requested there takes effect
    // in the following frame.
    step(29);  // 0.5 s in: the transition asks for the swap
    step(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(log.find('+'), std::string::npos);  // b is not entered twice
    EXPECT_NE(log.find("xa"), std::string::npos);
    EXPECT_EQ(log.find("xb"), std::string::npos);
    EXPECT_TRUE(b->isRunning());
}

TEST_F(DirectorTest, InputReachesNeitherSceneDuringATransition) {
    Scene* a = runScene();
    int touches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, a);
    Scene* b = Scene::create();
    auto* lb = EventListenerTouchOneByOne::create();
    lb->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    director()->replaceScene(TransitionScene::create(0.2f, b));
    step(1);
    tap(Vec2(10, 10));
    EXPECT_EQ(touches, 0);
    // 20 steps outlast the 0.2 s, which is 12 frames. After that b's listener alone answers, since
    // a is gone.
    step(20);
    tap(Vec2(10, 10));
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, PauseStopsActionsButNotTouches) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    int touches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    step(30);
    tap(Vec2(1, 1));
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(touches, 1);
    director()->resume();
    // 60 units in 1 s is one unit per frame. The first step only starts the action, so 31 steps
    // move the node 30 units; the 30 paused steps added nothing.
    step(31);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
}

TEST_F(DirectorTest, EndAndFrameCount) {
    runScene();
    unsigned before = director()->getTotalFrames();
    step(3);
    EXPECT_EQ(director()->getTotalFrames(), before + 3);
    EXPECT_FALSE(director()->isEnded());
    director()->end();
    EXPECT_TRUE(director()->isEnded());
}

// The scale is the smaller of width / 640 and height / 960, and the spare pixels are split evenly
// between two sides. For 1080 x 1080 that is min(1.6875, 1.125) = 1.125, a 720 x 1080 viewport
// with 180 pixels on either side. For 533 x 800 the width decides, giving a height of 799.5 and an
// offset of 0.25.
TEST_F(DirectorTest, ShowAllLetterboxes) {
    struct Case {
        float fw, fh;
        float scale;
        Rect viewport;
    };
    const Case cases[] = {
        {640, 960, 1.f, {0, 0, 640, 960}},
        {533, 800, 533.f / 640.f, {0, (800.f - 960.f * 533.f / 640.f) / 2.f, 533, 960.f * 533.f / 640.f}},
        {1080, 1080, 1080.f / 960.f, {(1080.f - 720.f) / 2.f, 0, 720, 1080}},
        {1280, 960, 1.f, {320, 0, 640, 960}},
        {640, 1920, 1.f, {0, 480, 640, 960}},
    };
    Director* d = director();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        d->setFrameSize(c.fw, c.fh);
        EXPECT_FLOAT_EQ(d->getDesignScale(), c.scale);
        Rect v = d->getViewportRect();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 1e-3f);
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 1e-3f);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3f);
        EXPECT_EQ(d->getVisibleSize(), Size(640, 960));
        EXPECT_EQ(d->getVisibleOrigin(), Vec2());
        // Top-left pixel of the letterboxed area is the design's top-left corner.
        Vec2 p = d->convertPixelToDesign(v.origin);
        EXPECT_NEAR(p.x, 0.f, 1e-3f);
        EXPECT_NEAR(p.y, 960.f, 1e-3f);
        Vec2 back = d->convertDesignToPixel(Vec2(100, 200));
        Vec2 there = d->convertPixelToDesign(back);
        EXPECT_NEAR(there.x, 100.f, 1e-2f);
        EXPECT_NEAR(there.y, 200.f, 1e-2f);
    }
}

TEST_F(DirectorTest, CameraProjectsTheScreenPlaneToItself) {
    Director* d = director();
    // Half the design height, 480, seen under 30 degrees: 480 / tan 30 = 831.384.
    EXPECT_NEAR(d->getEyeDistance(), 480.f / std::tan(3.14159265f / 6.f), 1e-2f);
    Vec2 same = d->projectToDesign(Vec3(17, 900, 0));
    EXPECT_NEAR(same.x, 17.f, 1e-3f);
    EXPECT_NEAR(same.y, 900.f, 1e-3f);
    Vec2 near = d->projectToDesign(Vec3(420, 480, 100));  // nearer the eye: further from the centre
    // A point 100 nearer is enlarged by 831.3844 / 731.3844 = 1.1367, so its offset of 100 from
    // the centre becomes 113.67.
    EXPECT_NEAR(near.x, 320.f + 100.f * 831.3844f / 731.3844f, 1e-2f);
    EXPECT_NEAR(near.y, 480.f, 1e-3f);
    // z = 5000 lies behind the eye, where no projection exists, so the result is NaN.
    EXPECT_TRUE(std::isnan(d->projectToDesign(Vec3(0, 0, 5000)).x));
}

TEST_F(DirectorTest, TiltedNodeOffCentreIsSeenFromTheDesignCentre) {
    // The eye sits over the design centre, so a node tilted far from it looks skewed: its far
    // edge drifts towards the centre on both axes, as through a real camera.
    Node* n = Node::create();
    n->setAnchorPoint(Vec2(0, 0));
    n->setPosition(100.f, 800.f);
    n->setRotation3D(Vec3(0.f, 60.f, 0.f));  // the right edge turns away from the eye
    Vec2 edge = n->convertToWorldSpace(Vec2(100.f, 0.f));
    // Turning 100 units by 60 degrees gives x = 100 + 50 and z = -86.603. The shrink factor is
    // 831.384 / (831.384 + 86.603) = 0.90566, so x = 320 - 170 * 0.90566 = 166.038 and y = 480 +
    // 320 * 0.90566 = 769.811.
    EXPECT_NEAR(edge.x, 166.038f, 1e-2f);
    EXPECT_NEAR(edge.y, 769.811f, 1e-2f);
    Vec2 pivot = n->convertToWorldSpace(Vec2(0.f, 0.f));
    EXPECT_NEAR(pivot.x, 100.f, 1e-3f);
    EXPECT_NEAR(pivot.y, 800.f, 1e-3f);
}

TEST_F(DirectorTest, NotificationNodeIsOutsideTheScenes) {
    Node* note = Node::create();
    director()->setNotificationNode(note);
    // The node belongs to no scene, so the test enters it directly; the scene swap below must not
    // exit it.
    note->onEnter();
    director()->runWithScene(LoggingScene::create(&log, 'a'));
    director()->replaceScene(LoggingScene::create(&log, 'b'));
    step(2);
    EXPECT_TRUE(note->isRunning());
    EXPECT_EQ(director()->getNotificationNode(), note);
}

/*
 * Steps a live scene frame by frame and checks when the scheduler runs timers, per-frame updates,
 * actions and main-thread functions. The tests register callbacks on nodes, call step() for a
 * number of frames, then compare a call count, the times received or a string of marks. A frame
 * lasts 1/60 s unless step() is given another length. Scheduling under a key the node already uses
 * changes the running timer instead of adding one, so a key has to be freed before it can stand
 * for a new timer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Sky.h"
#include "support/EngineFixture.h"

using namespace sky;

namespace {

class SchedulerTest : public test::SceneFixture {};

// Two methods with the same signature, so only the member pointer can tell their timers apart.
class Shooter : public Node {
public:
    void shoot(float) { ++shots; }
    void other(float) { ++others; }
    int shots = 0;
    int others = 0;
};

/// Notes its mark in *order at each per-frame update.
struct OrderUpdater : Node {
    // Borrowed from the test body and without a default, so it must be set before the node's first
    // update.
    std::string* order;
    char mark = 'u';
    void update(float) override { *order += mark; }
};

}  // namespace

TEST_F(SchedulerTest, RepeatDelayAndOnceCountCalls) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int calls;
    };
    // Calls with a 1 s delay and a 0.5 s interval fall at 1.0, 1.5 and 2.0 s: 59 frames (0.98 s)
    // see none, 121 frames (2.02 s) see 3. Three frames last 0.05 s and hold ten intervals of
    // 0.005 s, so one frame may bring several calls.
    const Case cases[] = {
        {"repeat n gives n + 1 calls", 0.1f, 2, 0.f, 120, 3},
        {"repeat 0 is one call", 0.1f, 0, 0.f, 120, 1},
        {"delay before the first call", 0.5f, kRepeatForever, 1.f, 59, 0},
        {"then every interval", 0.5f, kRepeatForever, 1.f, 121, 3},
        {"interval 0 is every frame", 0.f, kRepeatForever, 0.f, 10, 10},
        {"once after its delay", 0.f, 0, 0.25f, 60, 1},
        {"interval shorter than a frame catches up", 0.005f, kRepeatForever, 0.f, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        node->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "t");
        step(c.frames);
        EXPECT_EQ(calls, c.calls);
        // Forever timers are still running here; one left under this key would keep its old
        // callback, which counts into a variable that has gone.
        node->unschedule("t");
    }
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItsLastCall) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.25f, 2, 0.5f, "t");
    step(120);
    ASSERT_EQ(dts.size(), 3u);
    // The delay replaces the first interval: calls come at 0.5, 0.75 and 1.0 s, and the second
    // left over shows that no fourth follows.
    EXPECT_NEAR(dts[0], 0.5f, 1e-4f);
    EXPECT_NEAR(dts[1], 0.25f, 1e-4f);
    EXPECT_NEAR(dts[2], 0.25f, 1e-4f);
}

TEST_F(SchedulerTest, MemberSelectorsAreDistinctKeys) {
    auto* s = createObject<Shooter>();
    scene->addChild(s);
    s->schedule(&Shooter::shoot, 0.f);
    s->schedule(&Shooter::other, 0.f);
    EXPECT_TRUE(s->isScheduled(&Shooter::shoot));
    step(3);
    s->unschedule(&Shooter::shoot);
    step(2);
    EXPECT_EQ(s->shots, 3);
    EXPECT_EQ(s->others, 5);
    EXPECT_FALSE(s->isScheduled(&Shooter::shoot));
}

TEST_F(SchedulerTest, ReschedulingKeepsElapsedTimeAndRepeats) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.f, 1, 0.f, "t");
    step(30);  // 0.5 s of the first second
    // Only the interval changes: 0.5 s already passed, so a 0.6 s interval fires 0.1 s later.
    node->schedule([&](float) { calls += 100; }, 0.6f, 5, 3.f, "t");
    // 35 frames make 0.583 s, just short of 0.6 s; two more make 0.617 s and the timer fires.
    step(5);
    EXPECT_EQ(calls, 0);
    step(2);
    EXPECT_EQ(calls, 1);
    step(200);
    EXPECT_EQ(calls, 2);  // still the original repeat count and callback
}

TEST_F(SchedulerTest, TimersDueInOneFrameRunInDueThenSchedulingOrder) {
    std::string order;
    // A frame of 16.7 ms makes all three due at once: b at 5 ms goes first, then a and c, tied at
    // 10 ms, in the order they were scheduled.
    node->schedule([&](float) { order += 'a'; }, 0.010f, 0, 0.f, "a");
    node->schedule([&](float) { order += 'b'; }, 0.005f, 0, 0.f, "b");
    node->schedule([&](float) { order += 'c'; }, 0.010f, 0, 0.f, "c");
    node->scheduleUpdate();
    auto* u = createObject<OrderUpdater>();
    u->order = &order;
    scene->addChild(u);
    u->scheduleUpdate();
    step(1);
    EXPECT_EQ(order, "ubac");
}

// The frame's list of updates is kept from frame to frame: each change between frames must show in
// the next one, and a freed node must not be called.
TEST_F(SchedulerTest, UpdatesAddedOrDroppedBetweenFramesShowInTheNextFrame) {
    std::string order;
    auto make = [&](char mark) {
        auto* n = createObject<OrderUpdater>();
        n->order = &order;
        n->mark = mark;
        scene->addChild(n);
        return n;
    };
    OrderUpdater* a = make('a');
    OrderUpdater* b = make('b');
    // The steps build on each other and must stay in this order. After the one that frees b, the
    // pointer b must not be used again.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* frame;
    } steps[] = {
        {"first update", [&] { a->scheduleUpdate(); }, "a"},
        {"second update", [&] { b->scheduleUpdate(); }, "ab"},
        {"no change", [] {}, "ab"},
        {"first dropped", [&] { a->unscheduleUpdate(); }, "b"},
        {"first again, now last", [&] { a->scheduleUpdate(); }, "ba"},
        {"second freed", [&] { b->removeFromParent(); }, "a"},
        {"a third", [&] { make('c')->scheduleUpdate(); }, "ac"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        order.clear();
        step(1);
        EXPECT_EQ(order, s.frame);
    }
}

TEST_F(SchedulerTest, UnscheduleAndRemovalInsideOwnCallback) {
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->unschedule("t");
        },
        0.f, "t");
    step(3);
    EXPECT_EQ(calls, 1);

    // The callback removes and frees its own node; the node lives until the callback returns.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    bool after = false;
    doomed->schedule(
        [&, doomed](float) {
            doomed->removeFromParent();
            // Reads the node after its removal, which is valid only because the node outlives its
            // callback.
            after = doomed->getParent() == nullptr;
        },
        0.f, "t");
    step(3);
    EXPECT_TRUE(after);
}

TEST_F(SchedulerTest, CallbackMaySchedulePlentyDuringAFrame) {
    int fresh = 0;
    node->schedule(
        [&](float) {
            // Adds timers to the node whose timers are being run. Distinct keys keep the 50 from
            // falling together into one.
            for (int i = 0; i < 50; ++i)
                node->schedule([&](float) { ++fresh; }, 0.f, 0, 0.f, "k" + std::to_string(i));
        },
        0.f, 0, 0.f, "spawner");
    step(1);
    EXPECT_EQ(fresh, 0);  // new timers start at the next frame
    step(1);
    EXPECT_EQ(fresh, 50);
}

TEST_F(SchedulerTest, PauseStopsTimersAndTheFirstFrameAfterResumeHasNoTime) {
    std::vector<float> dts;
    node->scheduleUpdate();
    struct Probe : Node {
        std::vector<float>* dts;
        void update(float dt) override { dts->push_back(dt); }
    };
    auto* p = createObject<Probe>();
    p->dts = &dts;
    scene->addChild(p);
    p->scheduleUpdate();
    step(2);
    director()->pause();
    // Half a second passes during the pause and is dropped, not delivered as one big step after
    // the resume.
    step(5, 0.1f);
    EXPECT_EQ(dts.size(), 2u);
    director()->resume();
    step(2);
    ASSERT_EQ(dts.size(), 4u);
    EXPECT_EQ(dts[2], 0.f);
    EXPECT_NEAR(dts[3], 1.f / 60.f, 1e-6f);

    director()->stopAnimation();
    step(3);
    EXPECT_EQ(dts.size(), 4u);
    director()->startAnimation();
    step(1);
    EXPECT_EQ(dts.back(), 0.f);
}

TEST_F(SchedulerTest, FrameTimeIsClamped) {
    struct Case {
        float dt;
        float seen;
    };
    // Negative and NaN times count as 0, the two oversized ones are cut to 0.25 s, and 0.02 s
    // arrives unchanged.
    const Case cases[] = {{0.f, 0.f},
                          {-1.f, 0.f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.f},
                          {std::numeric_limits<float>::infinity(), 0.25f},
                          {10.f, 0.25f},
                          {0.02f, 0.02f}};
    float seen = -1.f;
    node->schedule([&](float dt) { seen = dt; }, 0.f, "t");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        step(1, c.dt);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(SchedulerTest, MainThreadQueueRunsEvenWhilePausedOrStopped) {
    int runs = 0;
    director()->pause();
    director()->getScheduler()->performFunctionInMainThread([&] {
        ++runs;
        director()->getScheduler()->performFunctionInMainThread([&] { ++runs; });
    });
    step(1);
    EXPECT_EQ(runs, 1);  // what a queued function queues waits for the next frame
    // The inner function is still queued here, so the second step shows the queue running in a
    // stopped director.
    director()->stopAnimation();
    step(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, ScheduleOnANodeBeingDestroyedIsIgnored) {
    struct Clingy : Node {
        ~Clingy() override {
            // Destructors run with the node half gone: this must not register anything.
            schedule([](float) {}, 0.f, "late");
        }
    };
    Node* c = createObject<Clingy>();
    scene->addChild(c);
    c->removeFromParent();
    step(2);
    EXPECT_EQ(countLogLines("schedule on a node being destroyed"), 1);
}

// Whatever part of frame N schedules a 0.1 s timer, it counts from frame N + 1 and fires in
// frame N + 6 at 1/60 s, exactly as one scheduled between frames N and N + 1.
TEST_F(SchedulerTest, ATimerScheduledDuringAFrameCountsFromTheNext) {
    enum class From { BetweenFrames, Update, Timer, Action };
    const struct {
        const char* what;
        From from;
        int scheduledIn;  // frames numbered from the first one stepped
        // The 0.1 s wait takes six frames: armed before frame 0 it counts frames 0 to 5 and fires
        // in 5, armed during frame 0 it counts frames 1 to 6 and fires in 6.
        int firedIn;
    } cases[] = {{"between frames -1 and 0", From::BetweenFrames, -1, 5},
                 {"a per-frame update", From::Update, 0, 6},
                 {"a timer", From::Timer, 0, 6},
                 {"an action", From::Action, 0, 6}};
    struct Updater : Node {
        std::function<void()> once;
        void update(float) override {
            // Emptied before it is called, so arm runs in the first update only and later frames
            // do not overwrite scheduledIn.
            if (once) std::exchange(once, nullptr)();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* host = createObject<Updater>();
        scene->addChild(host);
        const int start = static_cast<int>(director()->getTotalFrames());
        int scheduledIn = -1, firedIn = -1;
        auto now = [&] { return static_cast<int>(director()->getTotalFrames()) - start; };
        auto arm = [&] {
            scheduledIn = now();
            host->schedule([&](float) { firedIn = now(); }, 0.f, 0, 0.1f, "wait");
        };
        switch (c.from) {
            case From::BetweenFrames:
                arm();
                // Between frames the counter already shows the number of the frame to come, so
                // arm() stored 0; the table counts this moment as frame -1.
                scheduledIn = -1;
                break;
            case From::Update:
                host->once = arm;
                host->scheduleUpdate();
                break;
            case From::Timer:
                host->schedule([&](float) { arm(); }, 0.f, 0, 0.f, "arm");
                break;
            case From::Action:
                host->runAction(CallFunc::create(arm));
                break;
        }
        step(20);
        EXPECT_EQ(scheduledIn, c.scheduledIn);
        EXPECT_EQ(firedIn, c.firedIn);
        host->removeFromParent();
    }
}

// One frame runs the main-thread queue, then the per-frame updates, then the timers, then the
// actions. An update or timer added during the frame joins the next one; an action run before
// the actions' step still runs in this frame.
TEST_F(SchedulerTest, AFrameRunsQueueUpdatesTimersThenActions) {
    std::string order;
    auto* u = createObject<OrderUpdater>();
    u->order = &order;
    scene->addChild(u);
    director()->getScheduler()->performFunctionInMainThread([&] { order += 'q'; });
    u->runAction(CallFunc::create([&] { order += 'a'; }));
    u->schedule(
        [&](float) {
            order += 't';
            // The timer t fires in each frame, and the check on the key lets this block run in the
            // first one only.
            if (!u->isScheduled("late")) {
                u->scheduleUpdate();
                u->runAction(CallFunc::create([&] { order += 'A'; }));
                u->schedule([&](float) { order += 'T'; }, 0.f, "late");
            }
        },
        0.f, "t");
    // No u yet, because the update is scheduled after the updates of this frame have run. The
    // action a was started before A, and both come after the timers.
    step(1);
    EXPECT_EQ(order, "qtaA");
    order.clear();
    step(1);
    EXPECT_EQ(order, "utT");
}

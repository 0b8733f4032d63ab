/*
 * Runs the engine frame by frame through sky::FrameDriver and checks what reaches the scene, the
 * host bridge and the driver's error list. A full frame is beforeFrame, runFrame and afterFrame in
 * that order. The tests share a fixture that writes down the scene's touches as text and
 * afterwards clears the global touch, bridge and autoplay state. The last test records a game
 * whose state depends only on the frame number, then replays the file to see which checkpoint is
 * named when that state drifts.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/Touch.h"
#include "engine/platform/Autoplay.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/TouchInjection.h"
#include "engine/render/NullRenderer.h"
#include "support/EngineFixture.h"

namespace {

using sky::HostBridge;
using sky::InjectedTouch;

// Records every touch the running scene receives as "phase x y".
class InputFixture : public sky::test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the director and the running scene used below come
        // from it.
        EngineFixture::SetUp();
        sky::Scene* scene = runScene();
        auto* listener = sky::EventListenerTouchOneByOne::create();
        // Captured by value in each callback below, so the callbacks own their copy and only
        // depend on the fixture through `this`. Coordinates are cut to whole numbers to keep the
        // expected strings short.
        auto note = [this](const char* phase, sky::Touch* t) {
            seen.push_back(std::string(phase) + " " + std::to_string(int(t->getLocation().x)) + " " +
                           std::to_string(int(t->getLocation().y)));
        };
        // The comma runs the note and then returns true, which claims the touch so that its moves
        // and its end come to this listener too.
        listener->onTouchBegan = [note](sky::Touch* t, sky::Event*) { return note("began", t), true; };
        listener->onTouchMoved = [note](sky::Touch* t, sky::Event*) { note("moved", t); };
        listener->onTouchEnded = [note](sky::Touch* t, sky::Event*) { note("ended", t); };
        listener->onTouchCancelled = [note](sky::Touch* t, sky::Event*) { note("cancelled", t); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    // The touch is released first, while the scene and its listener still exist to receive the
    // cancel. The base fixture is torn down last.
    void TearDown() override {
        sky::releaseInjectedTouch();
        HostBridge::reset();
        sky::setAutoplayHook(nullptr);
        sky::setAutoplayEnabled(false);
        EngineFixture::TearDown();
    }

    std::vector<std::string> seen;
};

// The design area is 640x960 with its edges included. A press outside it is refused, but once a
// finger is down its moves and its release are accepted anywhere and clamped: (700, -50) arrives
// as (640, 0) and (800, 480) as (640, 480). The steps depend on each other, since each one sees
// the finger state the previous ones left.
TEST_F(InputFixture, OneFingerInsideTheDesignAreaWithDragsClampedToIt) {
    struct Step {
        InjectedTouch phase;
        float x, y;
        bool accepted;
    };
    const Step steps[] = {
        {InjectedTouch::Move, 10, 10, false},                                           // no finger down yet
        {InjectedTouch::Up, 10, 10, false},     {InjectedTouch::Down, -1, 500, false},  // on the left bar
        {InjectedTouch::Down, 320, 961, false},                                         // above the area
        {InjectedTouch::Down, 640, 960, true},   // the corner is inside
        {InjectedTouch::Down, 100, 100, false},  // a second finger
        {InjectedTouch::Move, 700, -50, true},   // dragged off the area
        {InjectedTouch::Up, 800, 480, true},    {InjectedTouch::Up, 800, 480, false},
    };
    for (const Step& s : steps)
        EXPECT_EQ(sky::injectTouch(s.phase, s.x, s.y), s.accepted) << s.x << "," << s.y;
    EXPECT_EQ(seen, (std::vector<std::string>{"began 640 960", "moved 640 0", "ended 640 480"}));
    EXPECT_FALSE(sky::isInjectedTouchDown());
}

// The cancel carries the last known position, 70 80, not where the press began. The second release
// finds no finger down and sends nothing.
TEST_F(InputFixture, LosingFocusMidDragCancelsTheTouch) {
    sky::injectTouch(InjectedTouch::Down, 50, 60);
    sky::injectTouch(InjectedTouch::Move, 70, 80);
    sky::releaseInjectedTouch();
    sky::releaseInjectedTouch();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 50 60", "moved 70 80", "cancelled 70 80"}));
    EXPECT_TRUE(sky::injectTouch(InjectedTouch::Down, 1, 1)) << "a new press works after the cancel";
}

// The confirm on frame 1 finds no dialog and is dropped. The dialog opened on frame 2 stays open
// until the cancel on frame 3, and the one opened on frame 4 is confirmed within that same frame.
// That makes two dialogs shown, one cancel and one exit.
TEST_F(InputFixture, ReplayEventsArriveBeforeTheirFrameAndAnswerTheExitDialog) {
    int exits = 0, cancels = 0;
    HostBridge::registerNative("gameExit", [&] { ++exits; });
    HostBridge::registerNative("CancleGameExit", [&] { ++cancels; });
    std::vector<int> autoplayFrames;
    sky::setAutoplayHook([&](int frame) { autoplayFrames.push_back(frame); });
    sky::setAutoplayEnabled(true);

    auto replay = sky::parseReplay(
        "0 down 10 20\n"
        "1 dialog confirm   # nothing open yet: ignored\n"
        "2 up 10 20\n"
        "3 dialog cancel\n"
        "4 dialog confirm\n");
    ASSERT_TRUE(replay.ok());
    sky::RunOptions options;
    options.frames = 5;
    sky::FrameDriver driver(options, replay.events);
    // Puts the dialog behind the bridge's "showExit"; without it the calls in the loop would find
    // no such method and return false.
    driver.dialog().install();
    // With `frames` at 5 the loop runs frames 0 to 4 and stops once frame() reads 5.
    while (!driver.finished()) {
        // Called ahead of beforeFrame, so the dialog is already open when frame 4's "dialog
        // confirm" is handed out.
        if (driver.frame() == 2 || driver.frame() == 4) {
            EXPECT_TRUE(HostBridge::callStaticVoid("showExit"));  // the game's back key
        }
        driver.beforeFrame();
        EXPECT_TRUE(driver.runFrame(1.0f / 60));
        driver.afterFrame(nullptr);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10 20", "ended 10 20"}));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(driver.dialog().timesShown(), 2);
    EXPECT_FALSE(driver.dialog().isPending());
    EXPECT_EQ(autoplayFrames, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(driver.frame(), 5);
    EXPECT_TRUE(driver.errors().empty());
}

// Running frames neither answers the dialog nor resumes the director. The answer returns whether
// the game's native method was there to call, and the dialog closes even when it was not.
TEST_F(InputFixture, AnUnansweredDialogLeavesTheGamePausedAndAMissingNativeIsReported) {
    sky::RunOptions options;
    sky::FrameDriver driver(options, {});
    driver.dialog().install();
    director()->pause();  // what the game's showExit does before calling the host
    HostBridge::callStaticVoid("showExit");
    for (int i = 0; i < 3; ++i) {
        driver.beforeFrame();
        driver.runFrame(1.0f / 60);
        driver.afterFrame(nullptr);
    }
    EXPECT_TRUE(driver.dialog().isPending());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(driver.dialog().answer(false)) << "the game registered no CancleGameExit";
    EXPECT_FALSE(driver.dialog().isPending());
}

// Two different failures: the shot for frame 0 is due but the null renderer has no pixels to give,
// and the one for frame 9 is never reached because a single frame runs. They are listed in that
// order.
TEST_F(InputFixture, ScreenshotsWithoutPixelsOrPastTheEndAreErrors) {
    sky::RunOptions options;
    options.screenshots = {{0, tempDir() + "/a.png"}, {9, tempDir() + "/late.png"}};
    sky::FrameDriver driver(options, {});
    sky::NullRenderer renderer;
    // The director is given the address of a local, so it has to be set back to null before this
    // function returns.
    director()->setRenderer(&renderer);
    driver.beforeFrame();
    driver.runFrame(1.0f / 60);
    EXPECT_TRUE(driver.drewLastFrame());
    driver.afterFrame(&renderer);
    director()->setRenderer(nullptr);
    // Whether a screenshot was missed is known only after the last frame, so this comes after the
    // loop's work is done.
    driver.reportMissedScreenshots();
    ASSERT_EQ(driver.errors().size(), 2u);
    EXPECT_NE(driver.errors()[0].find("no pixels"), std::string::npos) << driver.errors()[0];
    EXPECT_NE(driver.errors()[1].find("frame 9 not taken"), std::string::npos) << driver.errors()[1];
    EXPECT_EQ(renderer.counts().frames, 1);
}

// runFrame is called twice but the renderer counts one frame: the call made while the animation is
// stopped must not draw, and starting again takes effect on the next call.
TEST_F(InputFixture, AStoppedFrameLoopDrawsNothing) {
    sky::RunOptions options;
    sky::FrameDriver driver(options, {});
    sky::NullRenderer renderer;
    director()->setRenderer(&renderer);
    director()->stopAnimation();
    driver.runFrame(1.0f / 60);
    EXPECT_FALSE(driver.drewLastFrame());
    director()->startAnimation();
    driver.runFrame(1.0f / 60);
    EXPECT_TRUE(driver.drewLastFrame());
    director()->setRenderer(nullptr);
    EXPECT_EQ(renderer.counts().frames, 1);
}

}  // namespace

namespace {

TEST_F(InputFixture, AFrameWithAnEngineAssertionReportsIt) {
    sky::RunOptions options;
    sky::FrameDriver driver(options, {});
    // With a delay of 0 the callback fires during the runFrame below, so the assertion is raised
    // inside the frame and turns its result to false.
    runningScene()->scheduleOnce([](float) { SKY_ASSERT(false, "boss->isVisible()"); }, 0.0f, "fail");
    EXPECT_FALSE(driver.runFrame(1.0f / 60));
    EXPECT_EQ(takeAssertions().size(), 1u);
    EXPECT_TRUE(driver.runFrame(1.0f / 60)) << "the next frame is clean again";
}

}  // namespace

namespace {

// A game whose state and random draws follow the frame count, until `driftFrom`.
struct CountingGame {
    // Set by runFrames before each frame; both callbacks below read it.
    int frame = 0;
    // Far beyond the 200 frames a test runs, so by default the state does not drift.
    int driftFrom = 1 << 30;
    void install() {
        // The callback holds `this`, so the object must stay where it is after install(), and the
        // destructor has to unregister it.
        sky::StateDump::setGameProvider([this](rapidjson::Value& game, sky::JsonAllocator& alloc) {
            game.SetObject();
            // Frame 59 gives wave 2, frame 119 gives 4 and frame 179 gives 7. From `driftFrom` on,
            // each is one higher.
            game.AddMember("wave", frame / 25 + (frame >= driftFrom ? 1 : 0), alloc);
        });
        // Does not look at `driftFrom`, so in a drifting run only the game state differs and the
        // draw count still matches.
        sky::StateDump::setDrawCounter([this] { return uint64_t(frame / 7); });
    }
    ~CountingGame() {
        sky::StateDump::setGameProvider(nullptr);
        sky::StateDump::setDrawCounter(nullptr);
    }
};

// The game's frame is set before the three driver calls, so a checkpoint for frame 59 sees the
// state of frame 59 and not that of the frame before. The errors are returned as a copy.
std::vector<std::string> runFrames(sky::FrameDriver& driver, CountingGame& game) {
    while (!driver.finished()) {
        game.frame = driver.frame();
        driver.beforeFrame();
        driver.runFrame(1.0f / 60);
        driver.afterFrame(nullptr);
    }
    return driver.errors();
}

}  // namespace

// At 60 frames a second, 200 frames give checkpoints after frames 59, 119 and 179; the next would
// be due after 239.
TEST_F(InputFixture, ARecordingHoldsCheckpointsAndItsReplayNamesTheFirstThatDiffers) {
    const std::string path = tempDir() + "/recorded.txt";
    sky::RunOptions options;
    options.frames = 200;
    {
        CountingGame game;
        game.install();
        // Declared before the driver that keeps its address, so it is destroyed after the driver.
        // Both are gone at the end of this block, before the file is read back.
        sky::ReplayWriter writer;
        ASSERT_TRUE(writer.open(path, 9u));
        sky::FrameDriver driver(options, {});
        driver.setRecorder(&writer);
        EXPECT_TRUE(runFrames(driver, game).empty());
    }
    auto recorded = sky::loadReplay(path);
    ASSERT_TRUE(recorded.ok()) << recorded.error;
    ASSERT_EQ(recorded.checks.size(), 3u) << "one a second";
    EXPECT_EQ(recorded.checks[0].frame, 59);
    EXPECT_EQ(recorded.checks[2].frame, 179);
    // The draw counter gives frame / 7, so 179 becomes 25 in whole numbers.
    EXPECT_EQ(recorded.checks[2].draws, 179u / 7);

    // Drifting from frame 100 leaves the check at 59 intact (wave 2) and breaks the one at 119 (5
    // instead of 4). Drifting from 0 already breaks the first check (3 instead of 2), so the last
    // good point is the start.
    struct Case {
        int driftFrom;
        const char* error;  // empty: the replay holds
    } cases[] = {
        {1 << 30, ""},
        {100, "checkpoint after frame 119 (line 5) differs, the game state was last the same after frame 59"},
        {0, "checkpoint after frame 59 (line 4) differs, the game state was last the same after the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driftFrom);
        CountingGame game;
        game.install();
        game.driftFrom = c.driftFrom;
        options.replay = path;
        sky::FrameDriver driver(options, recorded.events);
        driver.setChecks(recorded.checks);
        std::vector<std::string> errors = runFrames(driver, game);
        if (!*c.error) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // The check after frame 179 differs as well, but what follows the first difference is not
        // reported.
        ASSERT_EQ(errors.size(), 1u) << "only the first difference";
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

/*
 * Checks how the game starts, reacts to the back key and goes to the background and back. The
 * fixture registers the native exit answers, and a test may add a host dialog that counts its
 * calls. A released Back key pauses the director and asks the host, whose answer arrives through
 * HostBridge::callNative() and either resumes or ends the main loop. Launch tests go through
 * launch() instead of run(). The director, the bridge and the seed override are global, so
 * TearDown clears them after each test.
 */
#include <sys/time.h>

#include <cstdint>
#include <cstdlib>

#include "BaseDef.h"
#include "GameApplication.h"
#include "LoadingScene.h"
#include "SceneLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/ViewFactory.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "test_config_fixture.h"

namespace {

// A running director with the game's two exit answers and a host dialog that only counts.
class SceneFlowTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        writeStandardTables();
        sky::HostBridge::reset();
        registerExitAnswers();
    }
    void TearDown() override {
        // The application goes first, while the director still exists.
        app_.reset();
        sky::Director::destroyInstance();
        sky::HostBridge::reset();
        sky::Application::setSeedOverride(std::nullopt);
        GameDataTest::TearDown();
    }

    void installHostDialog() {
        // The callback captures this fixture, so the bridge has to be reset before the fixture is
        // gone; TearDown does that.
        sky::HostBridge::registerStatic("showExit", [this] { ++dialogs_; });
    }

    // Puts the layer on a new scene under tag 100 and runs one frame, so that it is live before
    // keys are sent. Returning L* keeps the subclass type, which lets a test read
    // QuietLayer::keys.
    template <typename L>
    L* run(L* layer) {
        auto* scene = sky::Scene::create();
        scene->addChild(layer, 0, 100);
        sky::Director::getInstance()->runWithScene(scene);
        frame();
        return layer;
    }

    // Steps of a fixed 1/60 s make timing repeatable: frame(30) is half a second of game time,
    // however long it takes to run.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) sky::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    void releaseKey(int code) {
        sky::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(code);
    }
    bool paused() const { return sky::Director::getInstance()->isPaused(); }

    GameApplication& launch() {
        app_ = std::make_unique<GameApplication>();
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        return *app_;
    }

    int dialogs_ = 0;
    std::unique_ptr<GameApplication> app_;
};

// A battle layer's own handler replaces the back key's dialog.
class QuietLayer : public SceneLayer {
public:
    // Does not call the base handler, so Back neither pauses the game nor opens the dialog here.
    void onKeyReleased(int keyCode, sky::Event*) override { ++keys; }
    int keys = 0;
};

// Key 5 is an ordinary key: its release is logged but does nothing more. Back has code 6, as the
// second log line shows, and it alone pauses and asks.
TEST_F(SceneFlowTest, BackKeyPausesAndAsksTheHostOncePerRelease) {
    installHostDialog();
    run(sky::createObject<SceneLayer>());
    LogCapture log;
    releaseKey(5);
    EXPECT_EQ(dialogs_, 0);
    EXPECT_FALSE(paused());
    releaseKey(sky::KeyCode::Back);
    EXPECT_EQ(dialogs_, 1);
    EXPECT_TRUE(paused());
    EXPECT_EQ(log.count("onKeyReleased:5"), 1);
    EXPECT_EQ(log.count("onKeyReleased:6"), 1);
    EXPECT_EQ(log.count("showExit isHave"), 1);
}

TEST_F(SceneFlowTest, CancelResumesAndTheNextBackAsksAgain) {
    installHostDialog();
    run(sky::createObject<SceneLayer>());
    auto* node = sky::Node::create();
    sky::Director::getInstance()->getRunningScene()->addChild(node);
    // 60 units in one second is one unit per frame, so the node has moved about 10 units when Back
    // is released.
    node->runAction(sky::MoveBy::create(1.0f, sky::Vec2(60, 0)));
    frame(10);
    releaseKey(sky::KeyCode::Back);
    const float stoodAt = node->getPositionX();
    frame(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), stoodAt);  // nothing moves under the dialog

    EXPECT_TRUE(sky::HostBridge::callNative("CancleGameExit"));
    EXPECT_FALSE(paused());
    frame();
    // The tolerance allows a single frame's step of one unit. If the 30 paused frames were caught
    // up on resuming, the node would jump about 30 units and fail.
    EXPECT_NEAR(node->getPositionX(), stoodAt, 1.01f);  // resumes where it stood
    releaseKey(sky::KeyCode::Back);
    EXPECT_EQ(dialogs_, 2);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(sky::Director::getInstance()->isEnded());
}

TEST_F(SceneFlowTest, ConfirmEndsTheMainLoop) {
    installHostDialog();
    run(sky::createObject<SceneLayer>());
    releaseKey(sky::KeyCode::Back);
    EXPECT_TRUE(sky::HostBridge::callNative("gameExit"));
    EXPECT_TRUE(sky::Director::getInstance()->isEnded());
}

// No dialog is installed, so there is nobody to answer. The failed call is logged once, and the
// pause stays because nothing resumes it.
TEST_F(SceneFlowTest, WithoutAHostDialogTheGameLogsAndStaysPaused) {
    run(sky::createObject<SceneLayer>());
    LogCapture log;
    releaseKey(sky::KeyCode::Back);
    frame(3);
    EXPECT_EQ(log.count("showExit Failed!"), 1);
    EXPECT_EQ(log.count("showExit isHave"), 0);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(sky::Director::getInstance()->isEnded());
}

TEST_F(SceneFlowTest, ASubclassHandlerIsTheOneCalled) {
    installHostDialog();
    QuietLayer* layer = run(sky::createObject<QuietLayer>());
    releaseKey(sky::KeyCode::Back);
    EXPECT_EQ(layer->keys, 1);
    EXPECT_EQ(dialogs_, 0);
    EXPECT_FALSE(paused());
}

TEST_F(SceneFlowTest, SceneLayerFillsTheVisibleArea) {
    auto* layer = run(sky::createObject<SceneLayer>());
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(layer->getContentSize().width, visible.width);
    EXPECT_EQ(layer->getContentSize().height, visible.height);
}

TEST_F(SceneFlowTest, LaunchSetsUpTheDirector) {
    // Must come before launch(), which seeds the generator.
    sky::Application::setSeedOverride(42);
    launch();
    auto* director = sky::Director::getInstance();
    ASSERT_NE(director->getView(), nullptr);
    EXPECT_EQ(director->getView()->getFrameSize().width, 533.0f);  // int(800 * 2 / 3)
    EXPECT_EQ(director->getView()->getFrameSize().height, 800.0f);
    EXPECT_EQ(director->getVisibleSize().width, 640.0f);
    EXPECT_EQ(director->getVisibleSize().height, 960.0f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director->isBackFaceCulling());
    ASSERT_NE(director->getNotificationNode(), nullptr);
    EXPECT_TRUE(director->getNotificationNode()->isRunning());
    EXPECT_TRUE(sky::HostBridge::hasNative("gameExit"));
    EXPECT_TRUE(sky::HostBridge::hasNative("CancleGameExit"));
    EXPECT_TRUE(sky::StateDump::hasGameProvider());

    // The first scene holds the loading layer; the --seed value seeded the generator.
    frame();
    ASSERT_NE(director->getRunningScene(), nullptr);
    ASSERT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()->getChildren().at(0)), nullptr);
    // Drawn before reseeding, to learn where startup left the generator. Replaying seed 42 with
    // one draw for the loading picture must reach the same number; an extra draw during startup
    // would shift the sequence and fail.
    const int next = GetRandValue<int>(1000000);
    SeedRandom(42);
    GetRandValue<int>(100);  // the loading picture's draw
    EXPECT_EQ(GetRandValue<int>(1000000), next);
}

TEST_F(SceneFlowTest, LaunchKeepsAViewTheHostGave) {
    auto* view = new sky::FixedView({720.0f, 1280.0f});
    sky::Director::getInstance()->setView(view);
    // Gives up the creator's reference; the director's own keeps the view alive for the comparison
    // below.
    view->release();
    launch();
    EXPECT_EQ(sky::Director::getInstance()->getView(), view);
}

TEST_F(SceneFlowTest, SeedIsTheTimeOfDayInMillisecondsWithoutAnOverride) {
    auto nowMs = [] {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        return static_cast<std::uint32_t>(static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000);
    };
    const std::uint32_t before = nowMs();
    const auto seed = static_cast<std::uint32_t>(GameApplication::launchSeed());
    const std::uint32_t after = nowMs();
    // If before is 4294967290 and the clock wraps so that seed is 4 and after is 10, the
    // differences are 10 and 16, and the check still holds.
    EXPECT_LE(seed - before, after - before);  // unsigned: also right across a 32-bit wrap
    // An override is returned unchanged, even a negative one, and the clock is not used.
    sky::Application::setSeedOverride(-5);
    EXPECT_EQ(GameApplication::launchSeed(), -5);
}

TEST_F(SceneFlowTest, ForegroundResumesOnlyMusicTheBackgroundPaused) {
    auto* audio = sky::AudioEngine::getInstance();
    audio->useRecordingBackend();
    GameApplication& app = launch();
    auto* director = sky::Director::getInstance();

    audio->playBackgroundMusic("Orbital Colossus_0.mp3", true);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());  // the engine's pause is not touched
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(director->isAnimating());

    // A battle paused by the player: its music stays silent through a trip to the background.
    audio->pauseBackgroundMusic();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    // Destroys the shared engine, so that its recording backend does not reach the next test.
    sky::AudioEngine::destroyInstance();
}

TEST_F(SceneFlowTest, SetSpirteTextureReplacesTheImage) {
    const std::string previous = sky::FileUtils::getInstance()->getResourceRoot();
    // The pictures come from the real resource folder, so the root is switched for this test and
    // put back at the end.
    sky::FileUtils::getInstance()->setResourceRoot(SKYREND_TEST_RESOURCES);
    sky::Sprite* sprite = sky::Sprite::create("UI/loading01.jpg");
    SetSpirteTexture(sprite, "UI/di.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_NE(sprite->getTexture()->getPath().find("UI/di.png"), std::string::npos);
    sky::FileUtils::getInstance()->setResourceRoot(previous);
    frame();  // drains the autoreleased sprite
}

TEST(SpriteTexture, ANullSpriteIsAnAssertion) {
    std::string message;
    // The handler writes to a local string by reference, so it is removed again before the test
    // returns. Control comes back from the handler, and the call must then end without touching
    // the null sprite.
    sky::setAssertHandler([&](const char* msg, const char*, int) { message = msg; });
    SetSpirteTexture(nullptr, "UI/di.png");
    sky::setAssertHandler({});
    EXPECT_EQ(message, "T != NULL");
}

}  // namespace

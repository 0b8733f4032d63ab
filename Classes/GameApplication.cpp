/*
 * Starts the game and carries it through trips to the background. Launch sets up the view, the
 * layer above the scenes and the random seed before the first scene runs, and the two later hooks
 * pause and resume sound and animation as a pair, sharing one flag for the music.
 */
#include "GameApplication.h"

#include <sys/time.h>

#include <cstdint>

#include "BaseDef.h"
#include "GameStateDump.h"
#include "KeyPadControl.h"
#include "LoadingScene.h"
#include "SceneLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"

long GameApplication::launchSeed() {
    if (auto seed = sky::Application::seedOverride()) return *seed;
    timeval now{};
    gettimeofday(&now, nullptr);
    // Widened before multiplying so the milliseconds fit; the cut to 32 bits below makes the seed
    // wrap about every 49.7 days.
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    return static_cast<long>(static_cast<std::uint32_t>(ms));
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = sky::Director::getInstance();
    if (!director->getView()) {
        // Gives 533 by 800, close to the 2:3 shape of the 640 by 960 design.
        const int width = static_cast<int>(800.0 * 2.0 / 3.0);
        director->setView(sky::View::createWithRect("Skyrend", sky::Rect(0, 0, width, 800), 1.0f));
    }
    director->setDesignResolutionSize(640, 960, sky::ResolutionPolicy::ShowAll);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    auto* top = sky::Layer::create();
    // The layer is in no scene, so it is entered by hand.
    top->onEnter();
    director->setNotificationNode(top);
    // Desktop keys and pads, above every scene (on a phone no key but back arrives).
    top->addChild(KeyPadControl::create());

    SeedRandom(launchSeed());
    registerExitAnswers();
    registerGameStateDump();

    director->runWithScene(LoadingScene::createScene());
    director->setBackFaceCulling(true);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    auto* audio = sky::AudioEngine::getInstance();
    audio->pauseAllEffects();
    // Has to be read before the pause below, after which the music would no longer count as
    // playing.
    m_MusicPausedByBackground = audio->isBackgroundMusicPlaying();
    audio->pauseBackgroundMusic();
    sky::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    auto* audio = sky::AudioEngine::getInstance();
    audio->resumeAllEffects();
    // Music paused before (a battle under its pause panel) stays silent.
    if (m_MusicPausedByBackground) audio->resumeBackgroundMusic();
    m_MusicPausedByBackground = false;
    sky::Director::getInstance()->startAnimation();
}

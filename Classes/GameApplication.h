#pragma once

#include "engine/core/Application.h"

/// The application object: the engine's three hooks. Holds no state of the game's own.
class GameApplication : public sky::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The seed of this launch: the --seed value, else the time of day in milliseconds (32 bits).
    static long launchSeed();

private:
    // Set only when the background hook itself paused playing music.
    bool m_MusicPausedByBackground = false;
};

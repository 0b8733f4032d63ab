#pragma once
#include <optional>
#include "engine/core/SceneRegistry.h"
#include "engine/core/StateDump.h"

namespace sky {

/// The game's application object derives from this. Exactly one exists; the platform calls
/// its hooks on the game thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The engine is up: set the view and resolution and run the first scene. False aborts start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background / came back. Default: nothing.
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    /// The one application object, or null before it is made.
    static Application* getInstance();

    /// The --seed value when the host was given one.
    static std::optional<long> seedOverride();
    static void setSeedOverride(std::optional<long> seed);
};

}  // namespace sky

#include "GameApplication.h"
#include "engine/base/Log.h"

// Desktop and headless hosts: the one application object of the process.
extern "C" sky::Application* skyrendCreateApplication() { return new GameApplication(); }

// Android start-up, called with the JNI environment and the activity (opaque here: the game
// library does not see JNI).
extern "C" sky::Application* skyrendAndroidMain(void* /*env*/, void* /*activity*/) {
    sky::log(sky::LogPriority::Debug, "main", "%s", __func__);
    return new GameApplication();
}

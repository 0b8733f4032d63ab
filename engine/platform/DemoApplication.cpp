// The engine's own application: opens the window and shows the demo scene. It runs when the
// binary is linked without the game (the game library's factory replaces this one).
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/DemoScene.h"

namespace sky {
namespace {

class DemoApplication final : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = Director::getInstance();
        if (!director->getView())
            director->setView(View::createWithRect("Skyrend", Rect(0, 0, 533, 800), 1.0f));
        director->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(createDemoScene());
        director->setBackFaceCulling(true);
        return true;
    }
};

}  // namespace
}  // namespace sky

extern "C" __attribute__((weak)) sky::Application* skyrendCreateApplication() {
    return new sky::DemoApplication();
}

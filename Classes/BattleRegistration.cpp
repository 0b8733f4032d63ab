// Start-up wiring of the battle: the "battle" scene, the --autoplay bot and the battle's part
// of the state dump. Runs when the game library is loaded.

#include "AutoPilot.h"
#include "BattleState.h"
#include "HelloWorld.h"
#include "engine/core/Director.h"
#include "engine/core/SceneRegistry.h"
#include "engine/platform/Autoplay.h"

namespace {

AutoPilot& pilot() {
    static AutoPilot* instance = new AutoPilot();
    return *instance;
}

sky::Scene* makeBattleScene() {
    loadBattleResources();
    return HelloWorld::createScene();
}

const bool registered = [] {
    sky::SceneRegistry::add("battle", makeBattleScene);
    sky::setAutoplayHook([](int /*frame*/) {
        pilot().step(static_cast<float>(sky::Director::getInstance()->getAnimationInterval()));
    });
    addBattleStateDump();
    return true;
}();

}  // namespace

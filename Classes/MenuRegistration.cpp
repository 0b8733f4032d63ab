// Start-up wiring of the menu: the "menu" scene. Runs when the game library is loaded.

#include "BattleState.h"
#include "MainMenuScene.h"
#include "engine/core/SceneRegistry.h"

namespace {

sky::Scene* makeMenuScene() {
    // The menu's atlas and title sweep, for a run that starts here instead of the loading scene.
    loadBattleResources();
    return MainMenuScene::createScene();
}

const bool registered = [] {
    sky::SceneRegistry::add("menu", makeMenuScene);
    return true;
}();

}  // namespace

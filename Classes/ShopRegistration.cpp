// The "shop" and "hangar" scenes: each screen on a plain layer, for --scene runs and screenshots.

#include "BattleState.h"
#include "ChooseLayer.h"
#include "ShopLayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"

namespace {

template <class Panel>
sky::Scene* makePanelScene() {
    // The screens' frames are in the atlases the battle registers; restart needs the rest.
    loadBattleResources();
    sky::Scene* scene = sky::Scene::create();
    sky::Layer* layer = sky::Layer::create();
    Panel* panel = Panel::create();
    if (!scene || !layer || !panel) return nullptr;
    scene->addChild(layer, 0, 100);
    layer->addChild(panel, 20);
    return scene;
}

const bool registered = [] {
    sky::SceneRegistry::add("shop", makePanelScene<ShopLayer>);
    sky::SceneRegistry::add("hangar", makePanelScene<ChooseLayer>);
    return true;
}();

}  // namespace

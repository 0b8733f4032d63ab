#include "LoadingScene.h"

#include <cstdio>

#include "BaseDef.h"
#include "engine/render/Sprite.h"

sky::Scene* LoadingScene::createScene() {
    auto* scene = sky::Scene::create();
    auto* layer = LoadingScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LoadingScene::init() {
    if (!sky::Layer::init()) return false;
    InitBk();
    scheduleOnce(&LoadingScene::RunNextScene, 1.0f);
    return true;
}

void LoadingScene::InitBk() {
    const int k = GetRandValue<int>(100) % 5;
    std::string& name = GetTempStr();
    name.resize(64);
    name.resize(std::snprintf(name.data(), name.size(), "UI/loading%02d.jpg", k + 1));
    auto* bk = sky::Sprite::create(name);
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    bk->setPosition(visible.width / 2, visible.height / 2);
    addChild(bk);
}

void LoadingScene::RunNextScene(float) {
    // Until the menu exists the battle follows directly, when one is registered.
    sky::SceneRegistry::Factory battle = sky::SceneRegistry::find("battle");
    sky::Scene* next = battle ? battle() : nullptr;
    if (!next) return;
    removeAllChildren();
    sky::Director::getInstance()->replaceScene(next);
}

#include "MainMenuScene.h"

#include "BackGroundLayer.h"
#include "MainLayer.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"

sky::Scene* MainMenuScene::createScene() {
    auto* scene = sky::Scene::create();
    auto* layer = MainMenuScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, 100);
    return scene;
}

bool MainMenuScene::init() {
    if (!SceneLayer::init()) return false;
    VexData* data = VexData::GetInstance();
    data->m_GameState = GameState_Menu;

    // The music always starts; a switch that is off only silences it, so turning it on in the
    // settings makes it audible without a restart.
    auto* audio = sky::AudioEngine::getInstance();
    audio->playBackgroundMusic("Star_Chaser.mp3", true);
    if (!data->m_OpenMusic) audio->setBackgroundMusicVolume(0.0f);
    if (!data->m_OpenSound) audio->setEffectsVolume(0.0f);

    if (auto* background = BackGroundLayer::create()) {
        background->SetBackGroundType(BGTypeGround);
        addChild(background, -1, 88);
    }
    if (auto* buttons = MainLayer::create()) addChild(buttons, 19, 89);
    return true;
}

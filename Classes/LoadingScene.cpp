/*
 * Shows a random picture while assets load, then moves on to the main menu. LoadingResource runs
 * straight from init and again from an action InitBk starts with a 1 s delay; static flags keep
 * the particle and sound steps from repeating. Each run ends in GotoNextScene, which registers the
 * sprite frames and schedules RunNextScene, where the scene is replaced.
 */
#include "LoadingScene.h"

#include <cstdio>

#include "BaseDef.h"
#include "MainMenuScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TransitionZoomFlip.h"

bool LoadingScene::audioloaded = false;
bool LoadingScene::particleloaded = false;

namespace {

// Writes into the string from GetTempStr, so the result is valid only until that string is written
// again. The text must stay under 64 characters.
const char* format(const char* pattern, int n) {
    std::string& text = GetTempStr();
    text.resize(64);
    // Cuts the string from 64 down to the length snprintf reports.
    text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), pattern, n)));
    return text.c_str();
}

}  // namespace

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
    LoadingResource();
    return true;
}

void LoadingScene::InitBk() {
    // k is 0 to 4 and the pictures count from 1: a draw of 37 gives k = 2 and loading03.jpg.
    const int k = GetRandValue<int>(100) % 5;
    auto* bk = sky::Sprite::create(format("UI/loading%0.2d.jpg", k + 1));
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    bk->setPosition(visible.width / 2, visible.height / 2);
    addChild(bk);
    runAction(sky::Sequence::create(
        {sky::DelayTime::create(1.0f), sky::CallFunc::create([this] { LoadingResource(); })}));
}

void LoadingScene::LoadingResource() {
    if (!particleloaded) {
        LoadingParticle();
        particleloaded = true;
    }
    if (!audioloaded) {
        LoadingMusic();
        audioloaded = true;
    }
    LoadingPic();
    static const char* const armatures[] = {
        "Item/30031.ExportJson",          "Item/30032.ExportJson", "Item/30033.ExportJson",
        "Item/30036.ExportJson",          "Item/30037.ExportJson", "Item/Ef_YinDao.ExportJson",
        "Item/MingZiSaoGuang.ExportJson", "Item/DaoJu.ExportJson",
    };
    // Armatures are later created by name, such as DaoJu in ItemGold and MingZiSaoGuang in
    // MainLayer, so their data has to be registered before those screens are built.
    for (const char* file : armatures) sky::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    GotoNextScene();
}

void LoadingScene::LoadingMusic() {
    auto* audio = sky::AudioEngine::getInstance();
    for (const char* effect : {"explodeEffect.mp3", "hit.mp3", "boom2.mp3", "boom.mp3"})
        audio->preloadEffect(effect);
    // "jinbi.mp3" goes through the music preload as well; that is how it is played.
    for (const char* music : {"Orbital Colossus_0.mp3", "jinbi.mp3"}) audio->preloadBackgroundMusic(music);
}

void LoadingScene::LoadingPic() {
    sky::TextureCache* cache = sky::Director::getInstance()->getTextureCache();
    if (!cache) return;  // no renderer side at all (bare director in tools)
    for (int i = 1; i <= 2; ++i) cache->addImage(format("UI/plane_%0.2d.png", i));
    // The precision pads with zeros: 7 becomes WYAN00007.png.
    for (int i = 1; i <= 15; ++i) cache->addImage(format("Item/WYAN%0.5d.png", i));
    for (int i = 1; i <= 5; ++i) cache->addImage(format("Item/ZYWY%0.5d.png", i));
    cache->addImage("UI/di.png");
}

void LoadingScene::LoadingParticle() {}

void LoadingScene::GotoNextScene() {
    sky::SpriteFrameCache* frames = sky::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 2; ++i) {
        // Copied into its own string, because the next format call may overwrite the shared text.
        const std::string plist = format("UI/plane_%0.2d.plist", i);
        frames->addSpriteFramesWithFile(plist, format("UI/plane_%0.2d.png", i));
    }
    // Already pending (the second run): scheduling again keeps its delay.
    scheduleOnce(&LoadingScene::RunNextScene, 1.0f);
}

void LoadingScene::RunNextScene(float) {
    removeAllChildren();
    sky::Scene* menu = MainMenuScene::createScene();
    // Without a menu an error line is written and this scene stays the running one.
    if (!menu) {
        SKY_ERROR_LINE();
        return;
    }
    sky::Director::getInstance()->replaceScene(sky::TransitionZoomFlip::create(1.0f, menu));
}

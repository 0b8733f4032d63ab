/*
 * Checks the start of the program: the random loading picture, the preloading of pictures and
 * sounds, and the single move to the menu. Creating the scene already does the loading, so results
 * are read from the texture cache, the sprite frame cache and the recorded sound requests before
 * any frame runs. The timing tests then step frames across the one-second mark. The static loaded
 * flags outlast a scene and must be cleared before a test that expects a first launch.
 */
#include <set>

#include "BaseDef.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "test_menu_fixture.h"

namespace {

using Kind = sky::AudioRequest::Kind;

// A first launch: nothing preloaded yet in this process.
class LoadingTest : public MenuTest {
protected:
    // Both flags are static, so a test that loaded everything would otherwise leave later ones
    // with nothing to preload and the expected sound list empty.
    void SetUp() override {
        MenuTest::SetUp();
        LoadingScene::audioloaded = false;
        LoadingScene::particleloaded = false;
    }

    // Entering the menu starts this tune, so the number of play requests stands for the number of
    // entries.
    int menuEntries() const { return requests(Kind::PlayMusic, "Star_Chaser.mp3"); }
};

TEST_F(LoadingTest, EveryLoadingPictureTurnsUp) {
    // The fixed seed makes the draws repeatable. The loop ends as soon as five different pictures
    // have turned up, and 200 launches is the limit.
    SeedRandom(7);
    std::set<std::string> seen;
    for (int launch = 0; launch < 200 && seen.size() < 5; ++launch) {
        LoadingScene* layer = LoadingScene::create();
        ASSERT_NE(layer, nullptr);
        auto* picture = dynamic_cast<sky::Sprite*>(layer->getChildren().at(0));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getTexture(), nullptr);
        seen.insert(picture->getTexture()->getPath());
        EXPECT_EQ(picture->getPosition(), sky::Vec2(320, 480));
    }
    ASSERT_EQ(seen.size(), 5u);
    for (const std::string& path : seen) EXPECT_NE(path.find("UI/loading0"), std::string::npos) << path;
    EXPECT_EQ(countLogLines("placeholder"), 0);
}

TEST_F(LoadingTest, EverythingIsLoadedBeforeTheFirstFrame) {
    sky::Scene* loading = LoadingScene::createScene();
    ASSERT_NE(loading, nullptr);
    sky::TextureCache* textures = director()->getTextureCache();
    for (const char* path :
         {"UI/plane_01.png", "UI/plane_02.png", "Item/WYAN00015.png", "Item/ZYWY00005.png", "UI/di.png"})
        EXPECT_TRUE(textures->contains(path)) << path;
    EXPECT_NE(sky::SpriteFrameCache::getInstance()->getSpriteFrameByName("Word_start.png"), nullptr);
    EXPECT_NE(sky::SpriteFrameCache::getInstance()->getSpriteFrameByName("game_01.png"), nullptr);
    // The sounds, in order, and nothing played.
    std::vector<std::string> preloaded;
    // A play request of either kind fails here too, since nothing but preloads may have been
    // recorded so far.
    for (const auto& r : sky::AudioEngine::getInstance()->requests()) {
        EXPECT_TRUE(r.kind == Kind::PreloadEffect || r.kind == Kind::PreloadMusic) << r.file;
        preloaded.push_back(r.file);
    }
    EXPECT_EQ(preloaded, (std::vector<std::string>{"explodeEffect.mp3", "hit.mp3", "boom2.mp3", "boom.mp3",
                                                   "Orbital Colossus_0.mp3", "jinbi.mp3"}));
    EXPECT_EQ(countLogLines("not found"), 0);
    EXPECT_EQ(countLogLines("not registered"), 0);
    // The scene starts running after the checks, which proves that createScene alone loaded
    // everything above.
    runScene(loading);
}

// The menu shows once, about 1 s in, through a 1-s transition; the second loading pass (also
// at 1 s) changes nothing.
TEST_F(LoadingTest, TheMenuFollowsOnceAfterOneSecond) {
    runScene(LoadingScene::createScene());
    auto* audio = sky::AudioEngine::getInstance();
    const size_t preloads = audio->requests().size();

    // 57 frames are 0.95 s and the 6 that follow make 1.05 s, so the move must fall within a few
    // frames of one second.
    step(57);
    EXPECT_EQ(menuEntries(), 0);
    EXPECT_FALSE(director()->isInTransition());
    step(6);
    EXPECT_EQ(menuEntries(), 1);
    EXPECT_TRUE(director()->isInTransition());
    step(2);
    EXPECT_TRUE(dynamic_cast<sky::TransitionZoomFlip*>(runningScene()) != nullptr);

    stepSeconds(1.1f);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_NE(dynamic_cast<MainMenuScene*>(findByTag(100)), nullptr);
    // Three more seconds give a second, late move to the menu time to show up as another music
    // request.
    stepSeconds(3.0f);
    EXPECT_EQ(menuEntries(), 1);
    EXPECT_EQ(requests(Kind::PreloadEffect) + requests(Kind::PreloadMusic), static_cast<int>(preloads));
    EXPECT_EQ(requests(Kind::PlayEffect), 0);
}

// A pass run again (the 1-s action does this) loads, plays and reschedules nothing, and a later
// loading scene in the same process preloads no sound.
TEST_F(LoadingTest, ASecondLoadingPassChangesNothing) {
    runScene(LoadingScene::createScene());
    step(30);
    const std::vector<LoadingScene*> layers = findAll<LoadingScene>();
    ASSERT_EQ(layers.size(), 1u);
    // Taken halfway to the move, so the totals include the first pass and any growth comes from
    // the calls below.
    const size_t requestsBefore = sky::AudioEngine::getInstance()->requests().size();
    const int loads = director()->getTextureCache()->getLoadCount();
    const size_t frames = sky::SpriteFrameCache::getInstance()->size();

    layers[0]->LoadingResource();
    EXPECT_EQ(director()->getTextureCache()->getLoadCount(), loads);
    EXPECT_EQ(sky::SpriteFrameCache::getInstance()->size(), frames);
    ASSERT_NE(LoadingScene::create(), nullptr);
    EXPECT_EQ(sky::AudioEngine::getInstance()->requests().size(), requestsBefore);

    // The pending move keeps its time.
    step(27);
    // 30 + 27 = 57 frames since the start. Had the extra pass restarted the timer at frame 30, the
    // menu would not come before frame 90 and the check after 6 more frames would fail.
    EXPECT_EQ(menuEntries(), 0);
    step(6);
    EXPECT_EQ(menuEntries(), 1);
}

}  // namespace

#include "EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeDump.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#ifndef SKYREND_TEST_RESOURCES
#define SKYREND_TEST_RESOURCES ""
#endif

namespace sky::test {

namespace fs = std::filesystem;

namespace {
std::vector<EngineFixture::Hook>& hooks() {
    static std::vector<EngineFixture::Hook> h;
    return h;
}
}  // namespace

void EngineFixture::addHook(Hook hook) { hooks().push_back(std::move(hook)); }

namespace {
// Singletons that outlive a scene; dropped both before the leak baseline and before the check.
void destroyEngineSingletons() {
    Director::destroyInstance();
    NotificationCenter::destroyInstance();
    KeyValueStore::destroyInstance();
    ArmatureDataManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    AudioEngine::destroyInstance();
}
}  // namespace

void EngineFixture::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "skyrend-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "cannot create a temporary folder";
    _tempDir = pattern;
    _profileDir = _tempDir + "/profile";

    setLogSink([this](LogPriority p, const std::string& tag, const std::string& text) {
        static const char letters[] = "VDIWEF";
        _logs.push_back(std::string(1, letters[static_cast<int>(p)]) + "/" + tag + ": " + text);
    });
    setAssertHandler([this](const char* msg, const char*, int) { _assertions.emplace_back(msg ? msg : ""); });

    destroyEngineSingletons();
    KeyValueStore::setDirectory(_profileDir);
    FileUtils::getInstance()->setResourceRoot(SKYREND_TEST_RESOURCES);
    AutoreleasePool::getInstance().clear();
    _liveRefsAtStart = Ref::getLiveCount();

    Director* d = Director::getInstance();
    d->setFrameSize(640.f, 960.f);
    d->setDesignResolutionSize(640.f, 960.f, ResolutionPolicy::ShowAll);
    d->setRenderer(nullptr);
    d->setTextureCache(TextureCache::getInstance());
    for (auto& h : hooks())
        if (h.setUp) h.setUp();
}

void EngineFixture::TearDown() {
    for (auto it = hooks().rbegin(); it != hooks().rend(); ++it)
        if (it->tearDown) it->tearDown();
    destroyEngineSingletons();
    KeyValueStore::setDirectory("");
    FileUtils::destroyInstance();
    AutoreleasePool::getInstance().clear();
    if (checkLeaks) {
        EXPECT_EQ(Ref::getLiveCount(), _liveRefsAtStart) << "Ref objects leaked";
    }

    setAssertHandler(nullptr);
    setLogSink(nullptr);
    for (const auto& a : _assertions) ADD_FAILURE() << "unexpected assertion: " << a;
    if (HasFailure()) {
        for (const auto& line : _logs) std::cerr << line << '\n';
    }
    std::error_code ec;
    if (!_tempDir.empty()) fs::remove_all(_tempDir, ec);
}

Director* EngineFixture::director() const { return Director::getInstance(); }

AudioEngine* EngineFixture::recordAudio() {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->useRecordingBackend();
    return audio;
}

Scene* EngineFixture::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director* d = director();
    if (d->getRunningScene()) {
        d->replaceScene(scene);
    } else {
        d->runWithScene(scene);
    }
    step(1, 0.f);
    return d->getRunningScene();
}

Scene* EngineFixture::runningScene() const { return director()->getRunningScene(); }

void EngineFixture::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
}

void EngineFixture::stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }

void EngineFixture::touchDown(Vec2 p, int id) {
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, id, p);
}
void EngineFixture::touchMove(Vec2 p, int id) {
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Moved, id, p);
}
void EngineFixture::touchUp(Vec2 p, int id) {
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, id, p);
}
void EngineFixture::touchCancel(Vec2 p, int id) {
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Cancelled, id, p);
}

void EngineFixture::tap(Vec2 p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

void EngineFixture::drag(Vec2 from, Vec2 to, int steps, int id) {
    touchDown(from, id);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
        step();
    }
    touchUp(to, id);
}

void EngineFixture::keyPress(int code) { director()->getEventDispatcher()->dispatchKeyPressed(code); }
void EngineFixture::keyRelease(int code) { director()->getEventDispatcher()->dispatchKeyReleased(code); }

void EngineFixture::forEachNode(Node* root, const std::function<void(Node*)>& fn) const {
    std::function<void(Node*)> walk = [&](Node* n) {
        fn(n);
        n->sortAllChildren();
        std::vector<RefPtr<Node>> kids(n->getChildren().begin(), n->getChildren().end());
        for (auto& c : kids) walk(c.get());
    };
    if (root) {
        walk(root);
        return;
    }
    if (Scene* s = runningScene()) walk(s);
    if (Node* n = director()->getNotificationNode()) walk(n);
}

Node* EngineFixture::findByTag(int tag, Node* root) const {
    Node* found = nullptr;
    forEachNode(root, [&](Node* n) {
        if (!found && n->getTag() == tag) found = n;
    });
    return found;
}

std::string EngineFixture::dumpTree(Node* root, bool pretty) const {
    return dumpTreeString(root ? root : runningScene(), pretty);
}

std::vector<std::string> EngineFixture::takeAssertions() {
    std::vector<std::string> out;
    out.swap(_assertions);
    return out;
}

int EngineFixture::countLogLines(const std::string& text) const {
    int n = 0;
    for (const auto& l : _logs)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void SceneFixture::SetUp() {
    EngineFixture::SetUp();
    checkLeaks = true;
    scene = runScene();
    node = Node::create();
    scene->addChild(node);
}

}  // namespace sky::test

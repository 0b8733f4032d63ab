/*
 * Runs the frames and owns the scheduler, action manager and event dispatcher they use. Scene
 * changes take two steps: replaceScene parks a scene in _nextScene, and the next animating
 * mainLoop swaps it in before updating and drawing, so a scene is not torn down in the middle of
 * its own update. The frame and design sizes feed updateViewport, whose scale and viewport the
 * pixel conversions rely on. Teardown goes through destroyInstance, which exits and cleans up the
 * scenes before dropping the references to them.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/core/View.h"

namespace sky {

namespace {
constexpr float kMaxDelta = 0.25f;
constexpr double kTan30 = 0.57735026918962576451;
}  // namespace

Director* Director::s_instance = nullptr;

Director* Director::createInstance() {
    s_instance = new Director();
    return s_instance;
}

void Director::destroyInstance() {
    if (!s_instance) return;
    // purge runs while s_instance is still set, so exit and cleanup callbacks that ask for the
    // director get this one, not a new one.
    s_instance->purge();
    Director* d = s_instance;
    s_instance = nullptr;
    delete d;
}

// s_instance is assigned only after this returns, so nothing built here may call getInstance(): it
// would start a second Director.
Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _pool(AutoreleasePool::getInstance()) {
    updateViewport();
}

Director::~Director() = default;

void Director::purge() {
    if (_runningScene) {
        if (_runningScene->isRunning()) _runningScene->onExit();
        _runningScene->cleanup();
    }
    if (_nextScene) _nextScene->cleanup();
    if (_notificationNode) {
        if (_notificationNode->isRunning()) _notificationNode->onExit();
        _notificationNode->cleanup();
    }
    // Stop what nodes outside the scenes still run while those nodes are alive.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    _runningScene.reset();
    _nextScene.reset();
    _notificationNode.reset();
    _view.reset();
    // Clearing the pool can destroy objects that autorelease others, so it is repeated until
    // empty, with eight passes as the limit.
    for (int pass = 0; pass < 8 && AutoreleasePool::getInstance().size() > 0; ++pass)
        AutoreleasePool::getInstance().clear();
}

// --- view and resolution ---

void Director::setView(View* view) {
    _view = view;
    if (view) {
        Size s = view->getFrameSize();
        setFrameSize(s.width, s.height);
    }
}

void Director::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The negated comparison refuses NaN too; a zero size would make updateViewport divide by
    // zero.
    if (!(width > 0.f) || !(height > 0.f)) {
        SKY_LOGE("design resolution %gx%g ignored", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateViewport();
}

void Director::updateViewport() {
    // No usable frame size: scale 1 keeps the pixel conversions free of a division by zero.
    if (!(_frameSize.width > 0.f) || !(_frameSize.height > 0.f)) {
        _scale = 1.f;
        _viewport = Rect(0.f, 0.f, _designSize.width, _designSize.height);
        return;
    }
    // The smaller ratio wins so the whole design fits. A 640x960 design in a 1080x1920 frame gives
    // min(1.6875, 2) = 1.6875, a 1080x1620 viewport and 150-pixel bars above and below.
    _scale = std::min(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
    float w = _designSize.width * _scale, h = _designSize.height * _scale;
    _viewport = Rect((_frameSize.width - w) / 2.f, (_frameSize.height - h) / 2.f, w, h);
}

// Pixel y grows downward, so it is subtracted from the design height: in a 1080x1920 frame with a
// 640x960 design, pixel (540, 150) becomes (320, 960), the top centre.
Vec2 Director::convertPixelToDesign(Vec2 pixel) const {
    return {(pixel.x - _viewport.origin.x) / _scale,
            _designSize.height - (pixel.y - _viewport.origin.y) / _scale};
}

Vec2 Director::convertDesignToPixel(Vec2 design) const {
    return {_viewport.origin.x + design.x * _scale,
            _viewport.origin.y + (_designSize.height - design.y) * _scale};
}

float Director::getEyeDistance() const { return static_cast<float>(_designSize.height / 2.0 / kTan30); }

Vec3 Director::getEyePosition() const {
    return {_designSize.width / 2.f, _designSize.height / 2.f, getEyeDistance()};
}

Vec2 Director::projectToDesign(Vec3 p) const {
    float d = getEyeDistance();
    float depth = d - p.z;
    if (!(depth > 1e-4f)) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    // At z = d / 2 the factor is 2, so a point appears twice as far from the centre; at z = 0 it
    // is 1.
    float f = d / depth;
    float cx = _designSize.width / 2.f, cy = _designSize.height / 2.f;
    return {cx + (p.x - cx) * f, cy + (p.y - cy) * f};
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        SKY_LOGE("runWithScene: scene is null");
        return;
    }
    if (_runningScene || _nextScene) {
        replaceScene(scene);
        return;
    }
    _runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        SKY_LOGE("replaceScene: scene is null");
        return;
    }
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    // A second replace in the same frame wins; the first one never ran.
    if (_nextScene && _nextScene != scene) _nextScene->cleanup();
    _nextScene = scene;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(_runningScene.get()) ||
           dynamic_cast<TransitionScene*>(_nextScene.get());
}

void Director::switchToNextScene() {
    // Taken out first, so a replaceScene made by the callbacks below is kept for the next frame
    // instead of being overwritten.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene.reset();
    RefPtr<Scene> old = _runningScene;
    if (next == old) return;
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    bool alreadyEntered = false;
    if (old) {
        if (oldTransition && next.get() == oldTransition->getInScene()) {
            oldTransition->releaseInSceneToDirector();
            // The incoming scene may already be running under its transition; then it is not
            // entered a second time.
            alreadyEntered = next->isRunning();
            old->onExit();
            old->cleanup();
        } else if (nextTransition) {
            // Still drawn by the transition; cleaned up when the transition is.
            old->onExit();
            nextTransition->setOutScene(old.get());
        } else {
            old->onExit();
            old->cleanup();
        }
    }
    _runningScene = next;
    if (!alreadyEntered && !next->isRunning()) next->onEnter();
}

void Director::setNotificationNode(Node* node) { _notificationNode = node; }

// --- running ---

void Director::pause() { _paused = true; }

void Director::resume() {
    if (!_paused) return;
    _paused = false;
    _nextDeltaTimeZero = true;
}

void Director::startAnimation() {
    _animating = true;
    _nextDeltaTimeZero = true;
}

void Director::mainLoop(float dt) {
    _scheduler->runFunctionsFromMainThread();
    if (!_animating) return;
    if (!(dt >= 0.f)) dt = 0.f;  // NaN and negatives
    dt = std::min(dt, kMaxDelta);
    // After a stop the measured time can span the gap; a zero step keeps animations from jumping.
    if (_nextDeltaTimeZero) {
        dt = 0.f;
        _nextDeltaTimeZero = false;
    }
    _deltaTime = dt;
    if (_nextScene) switchToNextScene();
    // A paused director still switches scenes, draws and counts frames.
    if (!_paused) {
        _scheduler->update(dt);
        _actionManager->update(dt);
    }
    drawScene();
    // Drained last, so objects autoreleased during the updates last through drawing.
    _pool.clear();
    ++_totalFrames;
}

void Director::drawScene() {
    if (!_renderer) return;
    Mat4 identity;
    if (_runningScene) _runningScene->visit(*_renderer, identity, 0);
    if (_notificationNode) _notificationNode->visit(*_renderer, identity, 0);
}

}  // namespace sky

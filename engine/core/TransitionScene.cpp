/*
 * Counts time in update and, once the duration is reached, asks the director to replace this scene
 * with the incoming one. Until then visit passes both scenes to the draw hooks with the same
 * progress value.
 */
#include "engine/core/TransitionScene.h"

#include <algorithm>

#include "engine/core/Director.h"

namespace sky {

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    _inScene = incoming;
    _duration = duration > 0.f ? duration : 0.f;
    return true;
}

TransitionScene::~TransitionScene() = default;

float TransitionScene::getProgress() const {
    // A zero duration counts as done and is never divided by; 0.5 s of 2 s gives 0.25.
    return _duration > 0.f ? std::clamp(_elapsed / _duration, 0.f, 1.f) : 1.f;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
    if (_inScene && !_inScene->isRunning()) _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // After the handover the incoming scene belongs to the director and must stay entered, so
    // neither exit nor cleanup may reach it from here.
    if (_inScene && !_handedOver && _inScene->isRunning()) _inScene->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene) {
        _outScene->cleanup();
        _outScene.reset();
    }
    if (_inScene && !_handedOver) _inScene->cleanup();
    _inScene.reset();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    if (_elapsed >= _duration) {
        // Set before the call so that a later update cannot ask for the replacement twice.
        _finished = true;
        Director::getInstance()->replaceScene(_inScene.get());
    }
}

void TransitionScene::visit(Renderer& renderer, const Mat4&, uint32_t) {
    if (!isVisible()) return;
    float p = getProgress();
    if (_outScene) drawOutScene(renderer, _outScene.get(), p);
    if (_inScene) drawInScene(renderer, _inScene.get(), p);
}

void TransitionScene::drawOutScene(Renderer& renderer, Scene* out, float) { out->visit(renderer, Mat4(), 0); }

void TransitionScene::drawInScene(Renderer& renderer, Scene* in, float) { in->visit(renderer, Mat4(), 0); }

void TransitionScene::describe(NodeDescription& out) const {
    Scene::describe(out);
    out.number("progress", getProgress());
}

}  // namespace sky

/*
 * Turns a released back key into a paused game and a request for the host's exit dialog, then acts
 * on the reply. The path runs from the keyboard listener through onKeyReleased to showExit, which
 * calls the host; the host answers through the natives bound in registerExitAnswers, one ending
 * the director and the other resuming it. Registration therefore has to come before the first
 * dialog.
 */
#include "SceneLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/HostBridge.h"

SceneLayer::~SceneLayer() = default;

void SceneLayer::update(float) {}

bool SceneLayer::init() {
    if (!sky::Layer::init()) return false;
    setContentSize(sky::Director::getInstance()->getVisibleSize());
    auto* listener = sky::EventListenerKeyboard::create();
    // Through the virtual table, so a scene's own handler is the one that runs.
    listener->onKeyReleased = [this](int keyCode, sky::Event* event) { onKeyReleased(keyCode, event); };
    // Scene graph priority ties the listener to this node, which matters because its lambda holds
    // a bare this pointer.
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

void SceneLayer::onKeyReleased(int keyCode, sky::Event*) {
    SKY_LOG("onKeyReleased:%d", keyCode);
    if (keyCode == static_cast<int>(sky::KeyCode::Back)) showExit();
}

void showExit() {
    SKY_LOG("showExit");
    sky::Director::getInstance()->pause();
    if (!sky::HostBridge::hasStatic("showExit")) {
        SKY_LOG("showExit Failed!");
        return;
    }
    SKY_LOG("showExit isHave");
    if (!sky::HostBridge::callStaticVoid("showExit")) SKY_LOG("showExit Failed!");
}

void gameExit() { sky::Director::getInstance()->end(); }

void CancleGameExit() { sky::Director::getInstance()->resume(); }

void registerExitAnswers() {
    sky::HostBridge::registerNative("gameExit", gameExit);
    sky::HostBridge::registerNative("CancleGameExit", CancleGameExit);
}

// Test-only natives of BridgeTest.java: they drive the engine as the Android start-up would.
#include <jni.h>

#include <string>

#include "AndroidBridge.h"
#include "SceneLayer.h"
#include "engine/Sky.h"

namespace {

// The phone's surface, without any window.
class PhoneView : public sky::View {
public:
    sky::Size getFrameSize() const override { return {720.0f, 1280.0f}; }
};

std::string text(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // The JVM gives null when it cannot make the characters; the result is then an empty string,
    // and there is nothing to release.
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

extern "C" {

// Only the folders and the view are prepared here; no application object is made and nothing is
// launched.
JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_setUp(JNIEnv* env, jclass, jstring resources,
                                                              jstring store) {
    sky::FileUtils::getInstance()->setResourceRoot(text(env, resources));
    sky::KeyValueStore::setDirectory(text(env, store));
    auto* view = new PhoneView();
    sky::Director::getInstance()->setView(view);
    // Gives up the reference that came with `new`, so this function no longer owns the view.
    view->release();
}

// The application object must already exist, as its pointer is used unchecked.
JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_launch(JNIEnv*, jclass) {
    sky::Application::getInstance()->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_attach(JNIEnv* env, jclass, jobject activity) {
    // Goes straight to the bridge, so unlike nativeInit it never creates the application.
    skyandroid::attachActivity(env, activity);
}

JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_showSceneLayer(JNIEnv*, jclass) {
    auto* scene = sky::Scene::create();
    scene->addChild(sky::createObject<SceneLayer>(), 0, 100);
    sky::Director::getInstance()->replaceScene(scene);
}

JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_pressKey(JNIEnv*, jclass, jint code) {
    // Only the release of the key is sent, with no press before it.
    sky::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(code);
}

JNIEXPORT void JNICALL Java_org_skyrend_test_BridgeTest_step(JNIEnv*, jclass, jint frames) {
    // The fixed step makes game time depend on the frame count alone: 60 frames are one second.
    // Zero or a negative count runs nothing.
    for (jint i = 0; i < frames; ++i) sky::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

JNIEXPORT jboolean JNICALL Java_org_skyrend_test_BridgeTest_isPaused(JNIEnv*, jclass) {
    return sky::Director::getInstance()->isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_skyrend_test_BridgeTest_isEnded(JNIEnv*, jclass) {
    return sky::Director::getInstance()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

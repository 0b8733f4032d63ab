#include "AndroidBridge.h"

#include <mutex>

#include "engine/Sky.h"
#include "engine/platform/HostBridge.h"

extern "C" sky::Application* skyrendAndroidMain(void* env, void* activity);

namespace skyandroid {
namespace {

JavaVM* g_vm = nullptr;
std::mutex g_mutex;
jclass g_activityClass = nullptr;  // global reference
jmethodID g_showExit = nullptr;

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // The game thread may be a native one the JVM has not seen yet.
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
    return nullptr;
}

void callShowExit() {
    JNIEnv* env = currentEnv();
    if (!env) return;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    {
        // A local reference keeps the class alive even if the activity is replaced meanwhile.
        std::lock_guard lock(g_mutex);
        if (g_activityClass) cls = static_cast<jclass>(env->NewLocalRef(g_activityClass));
        method = g_showExit;
    }
    if (!cls || !method) return;
    env->CallStaticVoidMethod(cls, method);
    // A Java exception must not stay pending into the next JNI call of the game thread.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(cls);
}

// The answers arrive on the host's thread; the engine is touched only on the game thread.
void queueAnswer(const char* name) {
    const std::string answer = name;
    sky::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [answer] { sky::HostBridge::callNative(answer); });
}

}  // namespace

JavaVM* javaVM() { return g_vm; }

void attachActivity(JNIEnv* env, jobject activity) {
    if (!g_vm) env->GetJavaVM(&g_vm);
    detachActivity(env);
    jclass cls = env->GetObjectClass(activity);
    jmethodID method = env->GetStaticMethodID(cls, "showExit", "()V");
    if (!method) {
        // GetStaticMethodID leaves NoSuchMethodError pending; the game reports the miss itself.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return;
    }
    {
        std::lock_guard lock(g_mutex);
        g_activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
        g_showExit = method;
    }
    env->DeleteLocalRef(cls);
    sky::HostBridge::registerStatic("showExit", callShowExit);
}

void detachActivity(JNIEnv* env) {
    sky::HostBridge::registerStatic("showExit", {});
    std::lock_guard lock(g_mutex);
    if (g_activityClass) env->DeleteGlobalRef(g_activityClass);
    g_activityClass = nullptr;
    g_showExit = nullptr;
}

}  // namespace skyandroid

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    skyandroid::g_vm = vm;
    return JNI_VERSION_1_6;
}

// The activity's start-up: a recreated activity replaces the old one, the application is made once.
JNIEXPORT void JNICALL Java_org_skyrend_app_SkyrendActivity_nativeInit(JNIEnv* env, jobject activity) {
    skyandroid::attachActivity(env, activity);
    if (!sky::Application::getInstance()) skyrendAndroidMain(env, activity);
}

JNIEXPORT void JNICALL Java_org_skyrend_app_SkyrendActivity_gameExit(JNIEnv*, jobject) {
    skyandroid::queueAnswer("gameExit");
}

JNIEXPORT void JNICALL Java_org_skyrend_app_SkyrendActivity_CancleGameExit(JNIEnv*, jobject) {
    skyandroid::queueAnswer("CancleGameExit");
}

}  // extern "C"

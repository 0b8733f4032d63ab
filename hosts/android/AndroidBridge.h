#pragma once

#include <jni.h>

// The JNI side of the host: the activity whose static "showExit" the game calls, and the
// activity's native methods, which reach the game on its own thread.
namespace skyandroid {

/// Remembers `activity`'s class as the one that answers "showExit" (a recreated activity
/// replaces the previous one) and installs the host bridge's "showExit".
void attachActivity(JNIEnv* env, jobject activity);

/// Forgets the activity class.
void detachActivity(JNIEnv* env);

/// The JVM the library was loaded into; null before JNI_OnLoad.
JavaVM* javaVM();

}  // namespace skyandroid

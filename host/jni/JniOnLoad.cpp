// Entry point of the game as a shared library loaded by the host activity: the callbacks are
// registered and the bridge installed while the loading thread can still see the app's classes.
#include <memory>

#include "host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    registerNatives(env, JniHost::kDefaultClass);
    HostBridge::install(std::make_shared<JniHost>(vm));
    return JNI_VERSION_1_6;
}

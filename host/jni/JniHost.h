#pragma once
// The bridge to the phone's host activity: every HostCall becomes a call of a static method of
// the host class through JNI. A method the class lacks (by name and signature) answers nullopt;
// a method that throws has its exception cleared and logged and answers the default of its
// result type. Calls may come from any thread: one that the VM does not know is attached on
// first use and detached when it ends. Every call received is recorded.
#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/HostBridge.h"

class JniHost : public HostBridge {
public:
    static constexpr const char* kDefaultClass = "org/nurvelo/app/NurveloActivity";

    // Looks the class up at once and keeps a global reference: on the phone only threads that
    // come from Java can find the app's classes, so the lookup must happen on one of those
    // (JNI_OnLoad or a Java caller). When it fails, later calls look again.
    explicit JniHost(JavaVM* vm, std::string className = kDefaultClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    std::optional<HostResult> call(const HostCall& call) override;

    const std::string& className() const { return className_; }
    bool hasClass() const { return hostClass_ != nullptr; }
    std::vector<HostCall> calls() const;
    void clearCalls();

    // The environment of the calling thread, attaching it when needed; null when the VM
    // refuses.
    static JNIEnv* environment(JavaVM* vm);

private:
    jclass findClass(JNIEnv* env);
    std::optional<HostResult> invoke(JNIEnv* env, jclass cls, const HostCall& call);

    JavaVM* vm_;
    std::string className_;
    std::mutex mutex_;  // guards hostClass_ and calls_
    jclass hostClass_ = nullptr;
    mutable std::mutex callsMutex_;
    std::vector<HostCall> calls_;
};

// Registers the four static native callbacks (callHintBox, callAddHintAmount, callResumeGame,
// callFailedDialogHint, all "()V") on the host class; each hands its work to HostCallbacks.
// False, with a warning and no pending exception, when the class or a declaration is missing.
bool registerNatives(JNIEnv* env, const char* className);

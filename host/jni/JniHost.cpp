/*
 * Turns a HostCall into a call of a static Java method and its answer into a HostResult, and lets
 * four native methods of the host class reach HostCallbacks. call() records the request, finds the
 * thread's environment and the class, opens a frame for local references and leaves the rest to
 * invoke(), which reads the signature, converts the arguments and picks the JNI call by result
 * type. nullopt means the Java method was not run because something before its arguments failed; a
 * default value means its arguments did not fit or it threw. mutex_ guards the class reference and
 * callsMutex_ the record.
 */
#include "host/jni/JniHost.h"

#include <exception>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/HostCallbacks.h"
#include "engine/base/Log.h"
#include "host/jni/JavaText.h"

namespace {

// A thread the bridge attached leaves the VM when it ends, so the VM does not wait for it.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        // vm stays null on a thread the VM already knew, so a thread that belongs to Java is not
        // detached here.
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

// Every local reference made during one call goes when the call does.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity)
        : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {
        // A failed push leaves an OutOfMemoryError pending, and few JNI functions may be called
        // until it is cleared.
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        // Popping without a successful push would release the caller's frame. Null is passed
        // because no reference has to outlive the frame: results are copied into C++ values first.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// The parts of a JNI method signature: one type code per parameter ('L' for a string) and the
// result's. Types the game never passes are kept as '?'.
struct Signature {
    std::string params;
    char result = '?';
    bool valid = false;
};

constexpr std::string_view kString = "Ljava/lang/String;";

// Reads the type at i and moves i past it. The caller must make sure that i is inside s. Each path
// advances i, which is what ends the loop in parse().
char typeAt(std::string_view s, size_t& i) {
    if (s.substr(i, kString.size()) == kString) {
        i += kString.size();
        return 'L';
    }
    const char c = s[i];
    if (c == 'V' || c == 'Z' || c == 'I' || c == 'J') {
        ++i;
        return c;
    }
    // Skip whatever other type this is, so the count of parameters stays right.
    while (i < s.size() && s[i] == '[') ++i;
    if (i < s.size() && s[i] == 'L') {
        // An array of objects has lost its brackets by now, so "[Ljava/lang/String;" counts as one
        // '?'. A name without ';' swallows the rest of the text.
        const size_t end = s.find(';', i);
        i = end == std::string_view::npos ? s.size() : end + 1;
    } else {
        // For "[I" this steps over the 'I'. For a '[' at the very end it puts i one past the size,
        // which parse() rejects.
        ++i;
    }
    return '?';
}

// "(Ljava/lang/String;I)V" gives params "LI" and result 'V'. The early returns leave valid false.
Signature parse(std::string_view s) {
    Signature sig;
    if (s.empty() || s[0] != '(') return sig;
    size_t i = 1;
    while (i < s.size() && s[i] != ')') sig.params += typeAt(s, i);
    if (i >= s.size()) return sig;
    ++i;
    if (i >= s.size()) return sig;
    sig.result = typeAt(s, i);
    // The result must end exactly where the text does: "()VI" stops at 3 of 4 characters and is
    // invalid.
    sig.valid = i == s.size();
    return sig;
}

HostResult defaultFor(char result) {
    switch (result) {
        case 'Z':
            return false;
        case 'I':
            return 0;
        case 'J':
            // The explicit type selects the 64-bit alternative of the result; a plain 0 would
            // select the int one, as for 'I'.
            return int64_t{0};
        case 'L':
            return std::string();
        default:
            return std::monostate{};
    }
}

// Goes through UTF-16 because JNI's own UTF functions use modified UTF-8, which encodes characters
// beyond U+FFFF differently. The region is copied, so nothing has to be released. A null string
// becomes an empty one.
std::string javaToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return jnitext::toUtf8(units);
}

// Clears a pending exception and says what it was; true when there was one.
bool clearException(JNIEnv* env, const std::string& method) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, which would lose it, and the clear comes before
    // the lookups, which must not run with an exception pending. The references made here go with
    // the frame that call() opened.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "an exception";
    if (jclass throwable = env->FindClass("java/lang/Throwable")) {
        if (jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;")) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() can throw as well; the general wording then stays.
            if (!env->ExceptionCheck()) what = javaToUtf8(env, text);
        }
    }
    // Covers a failed lookup above and an exception from toString() itself.
    env->ExceptionClear();
    engine::logWarning("host: %s threw %s", method.c_str(), what.c_str());
    return true;
}

// The game's argument as the Java value the parameter type asks for.
bool convertArg(JNIEnv* env, char type, const HostArg& arg, jvalue& out, const HostCall& call,
                size_t index) {
    const auto* text = std::get_if<std::string>(&arg);
    const auto* number = std::get_if<int>(&arg);
    switch (type) {
        case 'L': {
            // An argument of the wrong kind breaks out of the switch to the shared warning at the
            // end.
            if (!text) break;
            bool malformed = false;
            const std::u16string units = jnitext::toUtf16(*text, &malformed);
            if (malformed) {
                engine::logWarning(
                    "host: argument %zu of %s is not valid UTF-8; bad bytes replaced", index + 1,
                    call.method.c_str());
            }
            // The length is passed explicitly, so a zero character inside the text does not cut it
            // short. On failure the result is null with an exception pending, which invoke()
            // clears.
            out.l = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                   static_cast<jsize>(units.size()));
            return out.l != nullptr;
        }
        case 'I':
            if (!number) break;
            out.i = *number;
            return true;
        case 'Z':
            if (!number) break;
            out.z = *number != 0 ? JNI_TRUE : JNI_FALSE;
            return true;
        case 'J':
            if (!number) break;
            out.j = *number;
            return true;
        default:
            break;
    }
    engine::logWarning("host: argument %zu of %s %s does not fit its parameter", index + 1,
                       call.method.c_str(), call.signature.c_str());
    return false;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {
    JNIEnv* env = environment(vm_);
    if (env && !findClass(env)) {
        engine::logWarning("host: class %s not found; host calls get their defaults",
                           className_.c_str());
    }
}

JniHost::~JniHost() {
    // Without a reference there is nothing to free, and the thread need not be attached just for
    // that.
    if (!hostClass_) return;
    if (JNIEnv* env = environment(vm_)) env->DeleteGlobalRef(hostClass_);
}

JNIEnv* JniHost::environment(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; another state, such as an unsupported
    // version, ends here.
    if (state != JNI_EDETACHED) {
        engine::logWarning("host: the VM refuses this thread (%d)", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("nurvelo native"), nullptr};
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    const jint attached = vm->AttachCurrentThread(&env, &args);
#else
    const jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
#endif
    if (attached != JNI_OK) {
        engine::logWarning("host: cannot attach this thread to the VM (%d)",
                           static_cast<int>(attached));
        return nullptr;
    }
    // Set only after a successful attach, so the thread's exit detaches it. Until then it stays
    // attached, and later calls return at GetEnv.
    attachment.vm = vm;
    return env;
}

jclass JniHost::findClass(JNIEnv* env) {
    // Held over lookup and store, so two threads arriving together do not each create a global
    // reference.
    std::lock_guard lock(mutex_);
    if (hostClass_) return hostClass_;
    jclass local = env->FindClass(className_.c_str());
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    hostClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    // Deleted by hand because this runs before call() opens its frame; on a native thread, which
    // does not return to Java, it would otherwise linger.
    env->DeleteLocalRef(local);
    return hostClass_;
}

std::vector<HostCall> JniHost::calls() const {
    std::lock_guard lock(callsMutex_);
    return calls_;
}

void JniHost::clearCalls() {
    std::lock_guard lock(callsMutex_);
    calls_.clear();
}

std::optional<HostResult> JniHost::call(const HostCall& c) {
    {
        // The lock ends with this block, before any Java code runs. Java may call back into the
        // game, and a nested call() on this thread would block on a lock still held.
        std::lock_guard lock(callsMutex_);
        calls_.push_back(c);
    }
    JNIEnv* env = environment(vm_);
    if (!env) return std::nullopt;
    jclass cls = findClass(env);
    if (!cls) return std::nullopt;
    // One reference per string argument at most, plus eight for the result and for describing an
    // exception: three arguments ask for 11.
    LocalFrame frame(env, static_cast<jint>(c.args.size()) + 8);
    if (!frame.ok()) {
        engine::logWarning("host: no room for the call of %s", c.method.c_str());
        return std::nullopt;
    }
    return invoke(env, cls, c);
}

std::optional<HostResult> JniHost::invoke(JNIEnv* env, jclass cls, const HostCall& c) {
    jmethodID method = env->GetStaticMethodID(cls, c.method.c_str(), c.signature.c_str());
    if (!method) {
        // The host does not offer it: the caller's default, silently.
        env->ExceptionClear();
        return std::nullopt;
    }
    const Signature sig = parse(c.signature);
    if (!sig.valid || sig.result == '?') {
        engine::logWarning("host: %s %s has a result the bridge cannot take", c.method.c_str(),
                           c.signature.c_str());
        return std::nullopt;
    }
    const HostResult fallback = defaultFor(sig.result);
    // The VM reads as many values from the array as the signature has parameters, so a shorter
    // array would be read past its end.
    if (sig.params.size() != c.args.size()) {
        engine::logWarning("host: %s %s takes %zu arguments, given %zu", c.method.c_str(),
                           c.signature.c_str(), sig.params.size(), c.args.size());
        return fallback;
    }
    std::vector<jvalue> args(c.args.size());
    for (size_t i = 0; i < c.args.size(); ++i) {
        if (!convertArg(env, sig.params[i], c.args[i], args[i], c, i)) {
            // Only a failed NewString leaves an exception here; after a plain mismatch this does
            // nothing.
            clearException(env, c.method);
            return fallback;
        }
    }
    const jvalue* argv = args.empty() ? nullptr : args.data();
    HostResult result = fallback;
    switch (sig.result) {
        case 'V':
            env->CallStaticVoidMethodA(cls, method, argv);
            break;
        case 'Z':
            result = env->CallStaticBooleanMethodA(cls, method, argv) == JNI_TRUE;
            break;
        case 'I':
            result = static_cast<int>(env->CallStaticIntMethodA(cls, method, argv));
            break;
        case 'J':
            result = static_cast<int64_t>(env->CallStaticLongMethodA(cls, method, argv));
            break;
        case 'L': {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, argv));
            // The string functions must not run with an exception pending, so the text is read
            // only after a normal return.
            if (!env->ExceptionCheck()) result = javaToUtf8(env, text);
            break;
        }
        default:
            break;
    }
    // After a throw the returned value means nothing, so the fallback replaces it.
    if (clearException(env, c.method)) return fallback;
    return result;
}

// --- native callbacks ---

namespace {

// Nothing may unwind into the VM.
void deliver(const char* name, void (*callback)()) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::logWarning("host: callback %s failed: %s", name, e.what());
    } catch (...) {
        engine::logWarning("host: callback %s failed", name);
    }
}

// Like the three below, runs on the Java thread that called it and returns when the callback has
// finished.
void JNICALL nativeHintBox(JNIEnv*, jclass) {
    deliver("callHintBox", &HostCallbacks::callHintBox);
}
void JNICALL nativeAddHintAmount(JNIEnv*, jclass) {
    deliver("callAddHintAmount", &HostCallbacks::callAddHintAmount);
}
void JNICALL nativeResumeGame(JNIEnv*, jclass) {
    deliver("callResumeGame", &HostCallbacks::callResumeGame);
}
void JNICALL nativeFailedDialogHint(JNIEnv*, jclass) {
    deliver("callFailedDialogHint", &HostCallbacks::callFailedDialogHint);
}

}  // namespace

// JNI_OnLoad ignores the answer, so a missing class does not stop the library from loading.
bool registerNatives(JNIEnv* env, const char* className) {
    if (!env || !className) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        engine::logWarning("host: class %s not found; its callbacks stay unregistered", className);
        return false;
    }
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("callHintBox"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeHintBox)},
        {const_cast<char*>("callAddHintAmount"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeAddHintAmount)},
        {const_cast<char*>("callResumeGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeResumeGame)},
        {const_cast<char*>("callFailedDialogHint"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeFailedDialogHint)},
    };
    const jint status = env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods)));
    env->DeleteLocalRef(cls);
    if (status != JNI_OK) {
        // A method the class does not declare as native raises NoSuchMethodError, which must not
        // stay pending for the caller.
        env->ExceptionClear();
        engine::logWarning("host: class %s does not declare the native callbacks", className);
        return false;
    }
    return true;
}

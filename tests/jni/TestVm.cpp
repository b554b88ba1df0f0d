/*
 * Starts one Java VM for the whole test process and gives the tests small helpers to prepare the
 * Java test class and read back what it recorded. The VM and a global reference to the class are
 * made on first use and then kept, so Java's static state outlives a single test and the fixture
 * resets it in SetUp. Findings of the JNI checker arrive through a print hook, are collected under
 * a lock and fail the running test in TearDown.
 */
#include "tests/jni/TestVm.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "host/jni/JavaText.h"

namespace jnitest {

namespace {

// The VM may print from threads of its own, so the hook and the reader both take this lock.
std::mutex vmOutputMutex;
std::vector<std::string> vmOutput;

// The VM prints through this hook instead of stdout; JNI check findings are kept.
jint JNICALL printHook(FILE* stream, const char* format, va_list args) {
    // Longer output is cut to 2047 characters here, while the value returned is still the full
    // length, as vfprintf would report it.
    char line[2048];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    std::fputs(line, stream);
    const std::string text(line);
    if (text.find("WARNING") != std::string::npos || text.find("FATAL") != std::string::npos) {
        std::lock_guard lock(vmOutputMutex);
        vmOutput.push_back(text);
    }
    return n;
}

JavaVM* createVm() {
    // Static because the option holds a bare pointer into this string, which has to outlive the
    // block it is built in.
    static std::string classPath = std::string("-Djava.class.path=") + NURVELO_JNI_CLASS_PATH;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&printHook)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the creation fail instead of being skipped, so the
    // checks cannot go missing unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return made;
}

// A Java exception a helper ran into fails the test rather than the next JNI call.
bool threw(JNIEnv* e, const char* what) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << "the Java test host threw in " << what;
    return true;
}

jmethodID hostMethod(const char* name, const char* signature) {
    // A method that is not found gives null and leaves NoSuchMethodError pending; threw() clears
    // it and fails the test.
    jmethodID method = env()->GetStaticMethodID(hostClass(), name, signature);
    if (threw(env(), name) || !method) {
        ADD_FAILURE() << "the Java test host lacks " << name << signature;
        return nullptr;
    }
    return method;
}

}  // namespace

JavaVM* vm() {
    // Creation is tried once and its outcome kept, a null included, because the usual VM cannot be
    // created a second time in one process.
    static JavaVM* made = createVm();
    return made;
}

JNIEnv* env() {
    JavaVM* machine = vm();
    if (!machine) return nullptr;
    JNIEnv* e = nullptr;
    // Only asks for the environment and does not attach the thread, so a thread unknown to the VM
    // gets null.
    if (machine->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return e;
}

std::vector<std::string> takeVmWarnings() {
    std::lock_guard lock(vmOutputMutex);
    return std::exchange(vmOutput, {});
}

jclass hostClass() {
    // A local reference belongs to one thread and does not last, so the cached value is a global
    // one. A failed lookup is cached as null too.
    static jclass cls = [] {
        jclass local = env()->FindClass(kHostClass);
        if (!local) {
            env()->ExceptionDescribe();
            env()->ExceptionClear();
            return jclass{nullptr};
        }
        auto global = static_cast<jclass>(env()->NewGlobalRef(local));
        env()->DeleteLocalRef(local);
        return global;
    }();
    return cls;
}

std::string takeHostCalls() {
    JNIEnv* e = env();
    // The calls come as raw bytes, not as a Java string, so NULs and emoji do not pass through
    // JNI's modified UTF-8 on the way back.
    jmethodID take = hostMethod("takeCalls", "()[B");
    if (!take) return {};
    auto bytes = static_cast<jbyteArray>(e->CallStaticObjectMethod(hostClass(), take));
    if (threw(e, "takeCalls")) return {};
    std::string out(static_cast<size_t>(e->GetArrayLength(bytes)), '\0');
    e->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()),
                          reinterpret_cast<jbyte*>(out.data()));
    e->DeleteLocalRef(bytes);
    return out;
}

void setFailing(bool failing) {
    jfieldID field = env()->GetStaticFieldID(hostClass(), "failing", "Z");
    if (threw(env(), "failing")) return;
    env()->SetStaticBooleanField(hostClass(), field, failing ? JNI_TRUE : JNI_FALSE);
}

void setVersionName(const char* utf8OrNull) {
    JNIEnv* e = env();
    jfieldID field = e->GetStaticFieldID(hostClass(), "versionName", "Ljava/lang/String;");
    if (threw(e, "versionName")) return;
    jstring value = nullptr;
    if (utf8OrNull) {
        // NewStringUTF would expect modified UTF-8, which spells an emoji differently, so the text
        // is converted to UTF-16 first. A null argument skips this and stores a Java null.
        const std::u16string units = jnitext::toUtf16(utf8OrNull);
        value = e->NewString(reinterpret_cast<const jchar*>(units.data()),
                             static_cast<jsize>(units.size()));
        if (threw(e, "versionName")) return;
    }
    e->SetStaticObjectField(hostClass(), field, value);
    if (value) e->DeleteLocalRef(value);
}

int javaThreadsNamed(const std::string& name) {
    JNIEnv* e = env();
    jmethodID count = hostMethod("threadsNamed", "(Ljava/lang/String;)I");
    // Failure gives -1, which cannot be mistaken for a count of zero threads.
    if (!count) return -1;
    jstring text = e->NewStringUTF(name.c_str());  // ASCII names only
    const jint n = e->CallStaticIntMethod(hostClass(), count, text);
    if (threw(e, "threadsNamed")) return -1;
    e->DeleteLocalRef(text);
    return n;
}

bool fireAndJoin(const std::string& callback) {
    JNIEnv* e = env();
    jmethodID fire = hostMethod("fireAndJoin", "(Ljava/lang/String;)Z");
    if (!fire) return false;
    jstring text = e->NewStringUTF(callback.c_str());
    const bool ok = e->CallStaticBooleanMethod(hostClass(), fire, text) == JNI_TRUE;
    if (threw(e, "fireAndJoin")) return false;
    e->DeleteLocalRef(text);
    return ok;
}

// The two fatal checks come first because the helpers after them need both the environment and the
// class. The rest undoes what an earlier test may have left in Java's static fields, the recorded
// calls, the VM's findings and the log.
void JavaHostTest::SetUp() {
    env_ = env();
    ASSERT_NE(env_, nullptr) << "no Java VM";
    ASSERT_NE(hostClass(), nullptr) << "the Java test host is not on " << NURVELO_JNI_CLASS_PATH;
    setFailing(false);
    setVersionName("2.1 \u00E9disi");
    takeHostCalls();
    takeVmWarnings();
    engine::Log::clear();
}

void JavaHostTest::TearDown() {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the environment may be null
    // here.
    if (!env_) return;
    EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    // Cleared after being reported, so that a pending exception fails this test and not the next
    // one's first JNI call.
    env_->ExceptionClear();
    for (const std::string& line : takeVmWarnings()) ADD_FAILURE() << "the VM says: " << line;
}

}  // namespace jnitest

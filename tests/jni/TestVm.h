#pragma once
// The one Java VM of the test process, made on first use and never destroyed (a process gets
// one VM), with the Java test host on its class path and JNI checking on. What the VM prints
// about JNI misuse is kept so each test can fail on it.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

inline constexpr const char* kHostClass = "org/nurvelo/testhost/RecordingHost";

JavaVM* vm();
JNIEnv* env();  // of the calling thread, which must be attached (the main thread is)

// The VM's complaints about JNI use since the last call; they are cleared.
std::vector<std::string> takeVmWarnings();

// Every call the Java host received since the last take, one a line, read back as the UTF-8
// that Java encoded.
std::string takeHostCalls();

jclass hostClass();  // global reference
void setFailing(bool failing);
void setVersionName(const char* utf8OrNull);  // null stores a Java null
int javaThreadsNamed(const std::string& name);
bool fireAndJoin(const std::string& callback);

// Resets the Java host and the log; afterwards checks no exception is pending and the VM had
// nothing to say.
class JavaHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    JNIEnv* env_ = nullptr;
};

}  // namespace jnitest

// The host's native callbacks, fired from a Java thread as the phone's host does, reach the
// practice screen on the frame thread at the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/HostCallbacks.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "host/jni/JniHost.h"
#include "tests/jni/TestVm.h"

namespace {

// Records which screen step ran and on which thread.
class RecordingPractice : public PracticeHost {
public:
    struct Run {
        std::string step;
        std::thread::id thread;
    };
    // The overrides do nothing but report their own name, which the tests compare with the step
    // expected for the callback fired.
    void showDialogHint() override { note("showDialogHint"); }
    void addHintAmount() override { note("addHintAmount"); }
    void lanjutMain() override { note("lanjutMain"); }
    void failedDialogHint() override { note("failedDialogHint"); }
    std::vector<Run> runs;

private:
    // The log line lets a test place the step among the log messages written around it, and the
    // thread id shows whether the step ran on the frame thread or on the Java thread that fired
    // the callback.
    void note(const char* step) {
        engine::log("practice: %s", step);
        runs.push_back({step, std::this_thread::get_id()});
    }
};

engine::RuntimeOptions headless() {
    engine::RuntimeOptions options;
    options.headless = true;
    options.width = 768;
    options.height = 1280;
    return options;
}

class JniCallbacksTest : public jnitest::JavaHostTest {
protected:
    // The base class comes first because it fills env_, which registerNatives needs. The log is
    // cleared last, so that lines from booting and registering cannot satisfy or spoil a test's
    // checks on messages and warnings.
    void SetUp() override {
        JavaHostTest::SetUp();
        ASSERT_TRUE(harness.boot());
        ASSERT_TRUE(registerNatives(env_, jnitest::kHostClass));
        engine::Log::clear();
    }
    // The practice screens are locals of the test bodies, and a failed ASSERT leaves a body before
    // its own reset, so the pointer is dropped here as well.
    void TearDown() override {
        HostCallbacks::setPractice(nullptr);
        JavaHostTest::TearDown();
    }
    engine::testing::Harness harness{headless(), nullptr};
};

const char* const kCallbacks[] = {"callHintBox", "callAddHintAmount", "callResumeGame",
                                  "callFailedDialogHint"};

TEST_F(JniCallbacksTest, ACallbackFromAJavaThreadRunsOnTheFrameThreadAtTheNextFrame) {
    struct Case {
        const char* callback;
        const char* step;
    };
    const Case cases[] = {
        {"callHintBox", "showDialogHint"},
        {"callAddHintAmount", "addHintAmount"},
        {"callResumeGame", "lanjutMain"},
        {"callFailedDialogHint", "failedDialogHint"},
    };
    auto& director = engine::Director::instance();
    for (const Case& c : cases) {
        RecordingPractice practice;
        HostCallbacks::setPractice(&practice);
        // The call returns after the Java thread has ended, so the two checks that follow see
        // everything that thread did: a single task queued and no step run yet.
        ASSERT_TRUE(jnitest::fireAndJoin(c.callback)) << c.callback << " is not registered";
        EXPECT_TRUE(practice.runs.empty()) << c.callback << " ran on the Java thread";
        EXPECT_EQ(director.pendingTasks(), 1u) << c.callback;

        director.stepFrame();
        ASSERT_EQ(practice.runs.size(), 1u) << c.callback;
        EXPECT_EQ(practice.runs[0].step, c.step);
        EXPECT_EQ(practice.runs[0].thread, std::this_thread::get_id()) << c.callback;
        // A second frame shows that the task left the queue when it ran; one that stayed would
        // raise the count to 2.
        director.stepFrame();
        EXPECT_EQ(practice.runs.size(), 1u) << c.callback << " ran twice";
        // The screen dies at the end of this pass, so it is unregistered before the next case sets
        // its own.
        HostCallbacks::setPractice(nullptr);
    }
}

TEST_F(JniCallbacksTest, TheHintBoxIsLoggedAroundTheScreensStep) {
    RecordingPractice practice;
    HostCallbacks::setPractice(&practice);
    ASSERT_TRUE(jnitest::fireAndJoin("callHintBox"));
    EXPECT_FALSE(engine::Log::contains("Before Call Hint Box")) << "logged before the frame";
    engine::Director::instance().stepFrame();
    const auto lines = engine::Log::lines();
    // Finds the first line holding the text. The result is a position in the copy taken above, so
    // comparing two positions compares the order in which the lines were logged.
    auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    const auto before = at("Before Call Hint Box");
    const auto step = at("practice: showDialogHint");
    const auto after = at("After Call Hint Box");
    ASSERT_NE(before, lines.end());
    ASSERT_NE(step, lines.end());
    ASSERT_NE(after, lines.end());
    EXPECT_LT(before, step);
    EXPECT_LT(step, after);
}

TEST_F(JniCallbacksTest, WithNoPracticeScreenNothingHappens) {
    for (const char* callback : kCallbacks) {
        ASSERT_TRUE(jnitest::fireAndJoin(callback)) << callback;
    }
    // One frame has to leave the queue empty after four callbacks, whether or not they queued
    // anything.
    engine::Director::instance().stepFrame();
    EXPECT_EQ(engine::Director::instance().pendingTasks(), 0u);
    // Both messages around the hint step contain these words, so this one search covers the line
    // before and the line after.
    EXPECT_FALSE(engine::Log::contains("Hint Box"));
    EXPECT_EQ(engine::Log::warningCount(), 0u);
}

TEST_F(JniCallbacksTest, AScreenThatLeavesBeforeTheFrameIsNotReached) {
    RecordingPractice leaving;
    HostCallbacks::setPractice(&leaving);
    for (const char* callback : kCallbacks) ASSERT_TRUE(jnitest::fireAndJoin(callback)) << callback;
    // The screen leaves between the firing and the frame. The callbacks must therefore look it up
    // when their task runs, since a pointer kept from the time of firing would still reach it.
    HostCallbacks::setPractice(nullptr);
    engine::Director::instance().stepFrame();
    EXPECT_TRUE(leaving.runs.empty());

    // The screen running when the frame comes is the one reached.
    RecordingPractice next;
    HostCallbacks::setPractice(&leaving);
    ASSERT_TRUE(jnitest::fireAndJoin("callAddHintAmount"));
    HostCallbacks::setPractice(&next);
    engine::Director::instance().stepFrame();
    EXPECT_TRUE(leaving.runs.empty());
    ASSERT_EQ(next.runs.size(), 1u);
    EXPECT_EQ(next.runs[0].step, "addHintAmount");
}

TEST_F(JniCallbacksTest, RegisteringOnAClassWithoutTheCallbacksFailsCleanly) {
    struct Case {
        const char* className;
        const char* warning;
    };
    const Case cases[] = {
        {"org/nurvelo/testhost/NoSuchActivity",
         "class org/nurvelo/testhost/NoSuchActivity not found"},
        {"org/nurvelo/testhost/HostWithoutCallbacks",
         "class org/nurvelo/testhost/HostWithoutCallbacks does not declare the native callbacks"},
    };
    for (const Case& c : cases) {
        // Cleared for each class, so the warning found below belongs to this attempt.
        engine::Log::clear();
        EXPECT_FALSE(registerNatives(env_, c.className)) << c.className;
        // A failed class or method lookup in JNI leaves a Java exception pending, which would
        // upset the next JNI call, so the registration has to clear it before returning false.
        EXPECT_FALSE(env_->ExceptionCheck()) << c.className;
        EXPECT_TRUE(engine::Log::contains(c.warning)) << c.className;
    }
    EXPECT_FALSE(registerNatives(nullptr, jnitest::kHostClass));
    EXPECT_FALSE(registerNatives(env_, nullptr));
    // The host class keeps its callbacks.
    EXPECT_TRUE(jnitest::fireAndJoin("callResumeGame"));
}

}  // namespace

/*
 * Drives the JNI bridge against a real Java class in a VM inside the test process and compares
 * what Java recorded with what was sent. A call has three outcomes to tell apart: no value when
 * the method cannot be found, the default of its result type when it is found but fails, and
 * otherwise Java's answer. The later tests go through AdmobHelper, which reaches the bridge only
 * while it is installed in HostBridge, and through a thread that the VM has not seen before.
 * Java's recorded calls are taken after each step, so a comparison covers just the calls made
 * since the last one.
 */
#include "host/jni/JniHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <thread>

#include "app/AdmobHelper.h"
#include "engine/base/Log.h"
#include "tests/jni/TestVm.h"

namespace {

using jnitest::kHostClass;

// JNI descriptors: the argument types stand in the brackets and the result type follows, V being
// void. They take part in the method lookup, so a wrong one finds nothing even when the name is
// right.
const char* kText = "(Ljava/lang/String;)V";
const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

// Indonesian with letters from outside ASCII, as question texts and share messages carry.
const std::string kIndonesian = "Sh\xC4\x81lat \xE1\xB9\xA2ubuh \xE2\x80\x94 \xE2\x80\x98Iduladha";
// Seven ASCII characters, then the moon and the star. The moon needs two UTF-16 units and the star
// one, which gives the 10 units and 9 code points expected below.
const std::string kEmoji = "Hebat! \xF0\x9F\x8C\x99\xE2\xAD\x90";  // crescent moon and star

class JniHostTest : public jnitest::JavaHostTest {
protected:
    // The base class first makes sure that the VM and the test class are there, because the bridge
    // is built on both.
    void SetUp() override {
        JavaHostTest::SetUp();
        host = std::make_shared<JniHost>(jnitest::vm(), kHostClass);
    }
    // HostBridge shares ownership of an installed host and is global, so without this reset the
    // next test would start with this test's bridge.
    void TearDown() override {
        HostBridge::install(nullptr);
        JavaHostTest::TearDown();
    }
    std::shared_ptr<JniHost> host;
};

TEST_F(JniHostTest, NamesSignaturesAndArgumentsArriveExactly) {
    struct Case {
        HostCall call;
        std::string received;  // as the Java side records it
    };
    // The text with a NUL inside needs explicit lengths, since a plain literal would end at the
    // NUL. The 3 covers a, NUL and b, and the 31 covers the whole recorded line with the NUL
    // counted.
    const Case cases[] = {
        {{"trackLayar", kText, {std::string("[SCENE] Stage")}}, "trackLayar[[SCENE] Stage]"},
        {{"trackLayar", kText, {std::string()}}, "trackLayar[]"},
        {{"ShareImage", kTwoTexts, {std::string("/data/soal 3.png"), kIndonesian}},
         "ShareImage[/data/soal 3.png][" + kIndonesian + "]"},
        // One emoji is one code point in two UTF-16 units on the Java side.
        {{"ShowToast", kText, {std::string("\xF0\x9F\x8C\x99")}}, "ShowToast[\xF0\x9F\x8C\x99] units=2 points=1"},
        {{"ShowToast", kText, {kEmoji}}, "ShowToast[" + kEmoji + "] units=10 points=9"},
        {{"ShowToast", kText, {std::string("a\0b", 3)}}, std::string("ShowToast[a\0b] units=3 points=3", 31)},
        {{"ChangeOrientation", "(I)V", {0}}, "ChangeOrientation[0]"},
        {{"ChangeOrientation", "(I)V", {1}}, "ChangeOrientation[1]"},
        {{"ChangeOrientation", "(I)V", {INT_MIN}}, "ChangeOrientation[-2147483648]"},
    };
    for (const Case& c : cases) {
        const auto result = host->call(c.call);
        ASSERT_TRUE(result.has_value()) << c.call.method;
        // A void method that ran gives a present result holding monostate, which differs from the
        // empty optional of a method that was not found.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(*result)) << c.call.method;
        EXPECT_EQ(jnitest::takeHostCalls(), c.received);
    }
    const auto calls = host->calls();
    ASSERT_EQ(calls.size(), std::size(cases));
    // The bridge's own record must keep the calls in order and with their arguments as given,
    // before any conversion for Java.
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, cases[i].call.method);
        EXPECT_EQ(calls[i].signature, cases[i].call.signature);
        EXPECT_EQ(calls[i].args, cases[i].call.args);
    }
    EXPECT_EQ(engine::Log::warningCount(), 0u);
}

TEST_F(JniHostTest, ResultsComeBackByTheSignaturesResultType) {
    jnitest::setVersionName(("3.0 " + kEmoji).c_str());
    struct Case {
        const char* method;
        const char* signature;
        HostResult expected;
    };
    // The free space would come back as 705032827 if it were cut to 32 bits, since 5000000123 less
    // 4294967296 leaves that.
    const Case cases[] = {
        {"isOnline", "()Z", true},
        {"getFreeSpace", "()J", int64_t{5'000'000'123}},  // more than 32 bits hold
        {"getVersionCode", "()I", -7},
        {"getVersionName", "()Ljava/lang/String;", "3.0 " + kEmoji},
    };
    for (const Case& c : cases) {
        const auto result = host->call({c.method, c.signature, {}});
        ASSERT_TRUE(result.has_value()) << c.method;
        EXPECT_EQ(*result, c.expected) << c.method;
    }
    EXPECT_EQ(jnitest::takeHostCalls(), "isOnline\ngetFreeSpace\ngetVersionCode\ngetVersionName");
}

TEST_F(JniHostTest, ANullStringResultIsTheEmptyString) {
    jnitest::setVersionName(nullptr);
    // The result must be present and hold an empty text; an empty optional would compare unequal
    // and mean that the method is missing.
    EXPECT_EQ(host->call({"getVersionName", "()Ljava/lang/String;", {}}), HostResult{std::string()});
}

TEST_F(JniHostTest, AMethodTheClassLacksIsNotThereSilently) {
    // Java looks a method up by name and full descriptor together, so one wrong letter, argument
    // type or result type is enough to miss it.
    const HostCall cases[] = {
        {"showMail", "()V", {}},                                              // no such name
        {"ChangeOrientation", kText, {std::string("0")}},                     // name, other signature
        {"isOnline", "()I", {}},                                              // other result type
        {"showtoast", kText, {std::string("x")}},                             // names are case-sensitive
        {"ShowRateReview", "()V", {}},                                        // an instance method
        {"trackLayar", "Ljava/lang/String;V", {std::string("x")}},            // not a signature
        {"", "()V", {}},
    };
    for (const HostCall& c : cases) {
        EXPECT_EQ(host->call(c), std::nullopt) << c.method << " " << c.signature;
        // A failed lookup raises a Java error such as NoSuchMethodError. The bridge must clear it,
        // or it would still be pending at the next JNI call.
        EXPECT_FALSE(env_->ExceptionCheck()) << c.method << " " << c.signature;
    }
    EXPECT_EQ(host->calls().size(), std::size(cases)) << "lookups that fail are recorded too";
    EXPECT_EQ(jnitest::takeHostCalls(), "");
    EXPECT_EQ(engine::Log::warningCount(), 0u) << "a missing method is no error";
    // The bridge still works afterwards.
    EXPECT_EQ(host->call({"isOnline", "()Z", {}}), HostResult{true});
}

// The method exists here and only the arguments are wrong in type or number, so the result is the
// default for the signature with a warning, not the empty optional of a missing method.
TEST_F(JniHostTest, ArgumentsThatDoNotFitTheSignatureAreNotSent) {
    const HostCall cases[] = {
        {"trackLayar", kText, {42}},
        {"ChangeOrientation", "(I)V", {std::string("1")}},
        {"ShareImage", kTwoTexts, {std::string("only the path")}},
        {"isOnline", "()Z", {1}},
    };
    for (const HostCall& c : cases) {
        engine::Log::clear();
        const auto result = host->call(c);
        ASSERT_TRUE(result.has_value()) << c.method;
        // The default follows the result type: false for the Z of isOnline, and monostate for the
        // void methods.
        const bool isDefault = c.method == "isOnline" ? *result == HostResult{false}
                                                      : std::holds_alternative<std::monostate>(*result);
        EXPECT_TRUE(isDefault) << c.method;
        EXPECT_EQ(engine::Log::warningCount(), 1u) << c.method;
    }
    EXPECT_EQ(jnitest::takeHostCalls(), "") << "nothing reached Java";
}

TEST_F(JniHostTest, MalformedUtf8IsSentWithReplacementsAndAWarning) {
    // C0 80 is how JNI's modified UTF-8 writes a NUL, but the bridge reads its arguments as
    // standard UTF-8, where both bytes are invalid and become one U+FFFD each. The warning counts
    // arguments from 1.
    EXPECT_TRUE(host->call({"trackLayar", kText, {std::string("Bab \xC0\x80 1")}}).has_value());
    EXPECT_EQ(jnitest::takeHostCalls(), "trackLayar[Bab \xEF\xBF\xBD\xEF\xBF\xBD 1]");
    EXPECT_TRUE(engine::Log::contains("argument 1 of trackLayar is not valid UTF-8"));
}

TEST_F(JniHostTest, AMethodThatThrowsGivesTheDefaultAndLeavesNoPendingException) {
    // This method throws without setFailing, which the cases further down need for the others.
    const auto thrown = host->call({"showAdInterstitial", "()V", {}});
    ASSERT_TRUE(thrown.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*thrown));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(engine::Log::contains("showAdInterstitial threw java.lang.UnsupportedOperationException: no ad loaded"));

    // The switch is a static field of the Java class and stays on until it is changed, so it is
    // turned off again before the last check.
    jnitest::setFailing(true);
    struct Case {
        HostCall call;
        HostResult fallback;
    };
    const Case cases[] = {
        {{"isOnline", "()Z", {}}, false},
        {{"getFreeSpace", "()J", {}}, int64_t{0}},
        {{"getVersionCode", "()I", {}}, 0},
        {{"getVersionName", "()Ljava/lang/String;", {}}, std::string()},
        {{"ShareImage", kTwoTexts, {std::string("a.png"), kEmoji}}, std::monostate{}},
    };
    for (const Case& c : cases) {
        engine::Log::clear();
        // The expected value is wrapped in an optional to require a present default: a method that
        // threw was found, unlike one that is missing.
        EXPECT_EQ(host->call(c.call), std::optional<HostResult>(c.fallback)) << c.call.method;
        EXPECT_FALSE(env_->ExceptionCheck()) << c.call.method;
        EXPECT_TRUE(engine::Log::contains(c.call.method + " threw java.lang.IllegalStateException")) << c.call.method;
    }
    jnitest::setFailing(false);
    EXPECT_EQ(host->call({"getVersionCode", "()I", {}}), HostResult{-7}) << "the bridge recovers";
}

TEST_F(JniHostTest, AMissingHostClassMakesEveryCallAbsent) {
    engine::Log::clear();
    JniHost missing(jnitest::vm(), "org/nurvelo/testhost/NoSuchActivity");
    // The class is looked up while the bridge is being built, so its absence and the warning
    // already show before the first call.
    EXPECT_FALSE(missing.hasClass());
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(engine::Log::contains("class org/nurvelo/testhost/NoSuchActivity not found"));
    EXPECT_EQ(missing.call({"isOnline", "()Z", {}}), std::nullopt);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(missing.calls().size(), 1u);

    // Through AdmobHelper the empty optional is no longer visible: the caller gets false or an
    // empty text, as if the host had answered so.
    HostBridge::install(std::make_shared<JniHost>(jnitest::vm(), "org/nurvelo/testhost/NoSuchActivity"));
    EXPECT_FALSE(AdmobHelper::isOnline());
    EXPECT_EQ(AdmobHelper::getVersionName(), "");
}

TEST_F(JniHostTest, AdmobHelperGetsTheHostsAnswersOrTheDefaults) {
    // From here AdmobHelper's static functions reach this host, and the same object is kept in the
    // fixture so that its record of calls can be counted at the end.
    HostBridge::install(host);
    // Offered by the Java host.
    AdmobHelper::setScreenName("[SCENE] Stage");
    AdmobHelper::ShareImage("/tmp/sertifikat.png", kIndonesian);
    AdmobHelper::ShowToast(kEmoji);
    AdmobHelper::ChangeOrientation(0);
    AdmobHelper::ShowAdInterstitial();  // throws in Java
    EXPECT_TRUE(AdmobHelper::isOnline());
    EXPECT_EQ(AdmobHelper::getFreeSpace(), 5'000'000'123);
    EXPECT_EQ(AdmobHelper::getVersionCode(), -7);
    EXPECT_EQ(AdmobHelper::getVersionName(), "2.1 \u00E9disi");
    // The advertisement call is in the list although it threw, because Java records it before
    // throwing. The order is that of the calls above.
    EXPECT_EQ(jnitest::takeHostCalls(),
              "trackLayar[[SCENE] Stage]\n"
              "ShareImage[/tmp/sertifikat.png][" + kIndonesian + "]\n"
              "ShowToast[" + kEmoji + "] units=10 points=9\n"
              "ChangeOrientation[0]\n"
              "showAdInterstitial\nisOnline\ngetFreeSpace\ngetVersionCode\ngetVersionName");
    EXPECT_TRUE(engine::Log::contains("Set Screen Name = [SCENE] Stage"));

    // Not offered: every kind of result falls back to its default.
    EXPECT_FALSE(AdmobHelper::IsShowVideoOnGameOver());
    EXPECT_FALSE(AdmobHelper::IsShowMoreInterstitial());
    EXPECT_FALSE(AdmobHelper::isAndroidMHigher());
    EXPECT_FALSE(AdmobHelper::isGotPermissionReadWriteStorage());
    AdmobHelper::showRateReview();
    AdmobHelper::openPublisherPage();
    AdmobHelper::ShowMail();
    AdmobHelper::showBannerAd();
    AdmobHelper::hideBannerAd();
    AdmobHelper::ShowVideoAds("add_hint");
    AdmobHelper::ShowAdInterstitialDownload("resume");
    AdmobHelper::showChartboostAds();
    AdmobHelper::openIntentURL("https://nurvelo.example.org/");
    AdmobHelper::openInstagram("nurvelo");
    AdmobHelper::openYoutube();
    AdmobHelper::LogFirebaseEvent("mulai");
    AdmobHelper::LogFirebaseEventWithParameter("level", "3");
    AdmobHelper::PanggilPermisiReadWriteStorage();
    EXPECT_EQ(jnitest::takeHostCalls(), "");
    // Nine calls that the Java class offers and eighteen that it lacks; the record holds both, as
    // a call is noted even when its lookup fails.
    EXPECT_EQ(host->calls().size(), 9u + 18u);
    EXPECT_EQ(engine::Log::warningCount(), 1u) << "only the throwing ad is worth a warning";

    HostBridge::install(nullptr);
    // With a name set, an empty answer can only mean that Java was not asked.
    jnitest::setVersionName("9");
    EXPECT_EQ(AdmobHelper::getVersionName(), "") << "no bridge, no host";
}

TEST_F(JniHostTest, AThreadTheVmDoesNotKnowIsAttachedAndLeavesWhenItEnds) {
    std::optional<HostResult> answer;
    int attachedWhileRunning = -1;
    // The count by name is useful only from zero, as a thread left attached by an earlier test
    // would hide a failure here.
    ASSERT_EQ(jnitest::javaThreadsNamed("nurvelo native"), 0);
    std::thread worker([&] {
        answer = host->call({"getVersionCode", "()I", {}});
        // A second call on the same thread must reuse the attachment, so the count taken next is
        // still 1.
        host->call({"trackLayar", kText, {kIndonesian}});
        // The worker is a Java thread now, under the bridge's name.
        attachedWhileRunning = jnitest::javaThreadsNamed("nurvelo native");
    });
    // Joining makes the worker's results visible to this thread, and the thread has ended by then,
    // so the bridge's detaching on exit must already have happened.
    worker.join();
    EXPECT_EQ(answer, std::optional<HostResult>(-7));
    EXPECT_EQ(attachedWhileRunning, 1) << "the worker did not run as an attached Java thread";
    EXPECT_EQ(jnitest::takeHostCalls(), "getVersionCode\ntrackLayar[" + kIndonesian + "]");
    EXPECT_EQ(jnitest::javaThreadsNamed("nurvelo native"), 0) << "the worker was not detached";
}

}  // namespace

/*
 * Drives AdmobHelper's calls through the host bridge, first with no host installed, then with the
 * one a GameHarness brings. The desktop cases boot a harness, make the calls and judge them by
 * what was recorded (host calls, opened addresses, toasts), by the frame size, or by the files
 * left in the harness's data folder. Logs, opened addresses and toasts are kept in static records,
 * so a case clears a record before it counts or searches in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../GameHarness.h"
#include "app/AdmobHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/ui/Toast.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

TEST(HostBridge, WithoutAHostEveryOperationGivesItsDefault) {
    // The bridge is static and shared by the tests of one process; a host left by an earlier case
    // would answer in place of the defaults.
    HostBridge::install(nullptr);
    Log::clear();
    AdmobHelper::setScreenName("[SCENE] Stage");
    EXPECT_TRUE(Log::contains("Set Screen Name = [SCENE] Stage"));
    EXPECT_FALSE(AdmobHelper::isOnline());
    EXPECT_EQ(AdmobHelper::getFreeSpace(), 0);
    EXPECT_EQ(AdmobHelper::getVersionCode(), 0);
    EXPECT_EQ(AdmobHelper::getVersionName(), "");
    EXPECT_EQ(AdmobHelper::folderForPeople("/sdcard/Documents/Nurvelo"), "/sdcard/Documents/Nurvelo");  // as it is
    AdmobHelper::ShareImage("/nowhere.png", "pesan");  // nothing happens, nothing breaks
}

TEST(HostBridge, TheDesktopHostRecordsCallsAndAnswersWhatItOffers) {
    GameHarness game;
    ASSERT_TRUE(game.harness.boot());
    // Cleared after the boot, so the three addresses counted below come from the calls that
    // follow.
    OpenUrl::clearRecord();
    AdmobHelper::showRateReview();
    AdmobHelper::ShowMail();
    AdmobHelper::openPublisherPage();
    AdmobHelper::ShowVideoAds("add_hint");
    EXPECT_TRUE(AdmobHelper::isOnline());
    EXPECT_GT(AdmobHelper::getVersionCode(), 0);
    EXPECT_FALSE(AdmobHelper::IsShowVideoOnGameOver());  // not offered: the default
    const auto urls = OpenUrl::opened();
    ASSERT_EQ(urls.size(), 3u);
    // ShowMail is the second call, hence index 1. Searching backwards from position 0 can match at
    // the start alone, which makes this a prefix test.
    EXPECT_EQ(urls[1].rfind("mailto:", 0), 0u);
    const auto& calls = game.host->calls();
    const auto video = std::find_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "showRewardVideoAds"; });
    ASSERT_NE(video, calls.end());
    // In JNI notation this is a method that takes one Java string and returns nothing, so a single
    // string argument is expected.
    EXPECT_EQ(video->signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(std::get<std::string>(video->args.at(0)), "add_hint");
}

TEST(HostBridge, DesktopToastsShowAboveTheSceneAndOrientationTurnsTheFrame) {
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    AdmobHelper::ShowToast("Data Berhasil Dihapus!");
    h.frame();
    EXPECT_TRUE(h.hasText("Data Berhasil Dihapus!"));
    h.wait(Toast::kSeconds + 0.5);
    EXPECT_FALSE(h.hasText("Data Berhasil Dihapus!"));

    AdmobHelper::ChangeOrientation(0);
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{1280, 768}));
    AdmobHelper::ChangeOrientation(0);  // already landscape
    // A host that merely swapped width and height would be back at 768 x 1280 after the second
    // call.
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{1280, 768}));
    AdmobHelper::ChangeOrientation(1);
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{768, 1280}));
}

// A headless run keeps shared pictures in its data folder, whatever the desktop names; a copy
// never replaces one already there, and a picture without a time of its own gets one.
TEST(HostBridge, DesktopShareCopiesBesideEarlierPicturesInTheDataFolder) {
    namespace fs = std::filesystem;
    test_support::TempDir elsewhere;
    // Both variables are set before the harness is built and, as locals go in reverse order, stay
    // until it is gone.
    test_support::ScopedEnv variable("XDG_PICTURES_DIR", elsewhere.path().c_str());
    // The config folder and this file are the two entries counted at the end; a picture landing
    // here would make a third.
    elsewhere.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + elsewhere.path() + "Gambar\"\n");
    test_support::ScopedEnv config("XDG_CONFIG_HOME", (elsewhere / "config").c_str());
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    const fs::path question = fs::path(h.dataDir()) / "screenshot_3220241067.png";
    const fs::path certificate = fs::path(h.dataDir()) / "SertifikatMadrasah_.png";
    // The unnamed stream is destroyed at the end of the statement, so the bytes are on disk before
    // the picture is shared.
    std::ofstream(question) << "soal";
    std::ofstream(certificate) << "sertifikat";
    const fs::path folder = fs::path(h.dataDir()) / "pictures";
    AdmobHelper::ShareImage(question.string(), "Ayo jawab soal ini!");
    AdmobHelper::ShareImage(question.string(), "Ayo jawab soal ini!");
    h.frame();
    EXPECT_TRUE(fs::exists(folder / "screenshot_3220241067.png"));
    // The first share took the plain name; the second found it in use and moved on to "-2".
    EXPECT_TRUE(fs::exists(folder / "screenshot_3220241067-2.png"));
    // The notice names the folder, under the home folder without it.
    fs::path data = fs::path(h.dataDir()).lexically_normal();
    // A trailing slash leaves an empty file name, and parent_path would then strip just the slash:
    // "/a/run/" becomes "/a/run" here, so that the home below is "/a".
    if (data.filename().empty()) data = data.parent_path();
    const std::string home = data.parent_path().string();
    test_support::ScopedEnv homeFolder("HOME", home.c_str());
    AdmobHelper::ShareImage(question.string(), "Ayo jawab soal ini!");
    h.frame();
    EXPECT_TRUE(h.hasText("Gambar disimpan di folder " + fs::relative(folder, home).string()))
        << ::testing::PrintToString(h.visibleTexts());
    for (const std::string& text : h.visibleTexts()) EXPECT_EQ(text.find(home), std::string::npos) << text;
    AdmobHelper::ShareImage(certificate.string(), "Sertifikat");
    AdmobHelper::ShareImage(certificate.string(), "Sertifikat");
    std::vector<std::string> certificates;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The time in the name is not known here, so the copies are found by their prefix. Two
        // shares made back to back must still give two files.
        if (name.rfind("SertifikatMadrasah_", 0) == 0) certificates.push_back(name);
    }
    ASSERT_EQ(certificates.size(), 2u);
    for (const std::string& name : certificates) EXPECT_NE(name, "SertifikatMadrasah_.png");
    // Nothing beside the settings went where the desktop keeps its pictures.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(elsewhere.path()), fs::recursive_directory_iterator()), 2);
}

// The copy fails: the child is told once, and the picture it had is kept.
TEST(HostBridge, DesktopShareThatCannotCopySaysSoOnce) {
    namespace fs = std::filesystem;
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    const auto notices = [] {
        const auto& shown = Toast::shown();
        return std::count(shown.begin(), shown.end(), std::string("Gambar tidak dapat disimpan"));
    };
    Toast::clearRecord();
    AdmobHelper::ShareImage((fs::path(h.dataDir()) / "absent.png").string(), "x");
    h.frame();
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(h.hasText("Gambar tidak dapat disimpan"));
    // A file where the pictures folder should be.
    const fs::path picture = fs::path(h.dataDir()) / "screenshot_1.png";
    std::ofstream(picture) << "png bytes";
    // The folder has to go first, because a stream cannot open a directory for writing. The plain
    // file then holds the name, and no folder can be made there.
    fs::remove_all(fs::path(h.dataDir()) / "pictures");
    std::ofstream(fs::path(h.dataDir()) / "pictures") << "x";
    AdmobHelper::ShareImage(picture.string(), "x");
    // The record was not cleared in between: one notice for the absent picture and one for this.
    EXPECT_EQ(notices(), 2);
    EXPECT_TRUE(fs::exists(picture));
}

}  // namespace

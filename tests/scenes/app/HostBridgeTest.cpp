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
    HostBridge::install(nullptr);
    Log::clear();
    AdmobHelper::setScreenName("[SCENE] Stage");
    EXPECT_TRUE(Log::contains("Set Screen Name = [SCENE] Stage"));
    EXPECT_FALSE(AdmobHelper::isOnline());
    EXPECT_EQ(AdmobHelper::getFreeSpace(), 0);
    EXPECT_EQ(AdmobHelper::getVersionCode(), 0);
    EXPECT_EQ(AdmobHelper::getVersionName(), "");
    AdmobHelper::ShareImage("/nowhere.png", "pesan");  // nothing happens, nothing breaks
}

TEST(HostBridge, TheDesktopHostRecordsCallsAndAnswersWhatItOffers) {
    GameHarness game;
    ASSERT_TRUE(game.harness.boot());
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
    EXPECT_EQ(urls[1].rfind("mailto:", 0), 0u);
    const auto& calls = game.host->calls();
    const auto video = std::find_if(calls.begin(), calls.end(), [](const HostCall& c) { return c.method == "showRewardVideoAds"; });
    ASSERT_NE(video, calls.end());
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
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{1280, 768}));
    AdmobHelper::ChangeOrientation(1);
    EXPECT_EQ(Director::instance().getFrameSize(), (Size{768, 1280}));
}

// A headless run keeps shared pictures in its data folder, whatever the desktop names.
TEST(HostBridge, DesktopShareSavesThePictureIntoTheDataFolderWhenHeadless) {
    namespace fs = std::filesystem;
    test_support::TempDir elsewhere;
    test_support::ScopedEnv variable("XDG_PICTURES_DIR", elsewhere.path().c_str());
    elsewhere.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + elsewhere.path() + "Gambar\"\n");
    test_support::ScopedEnv config("XDG_CONFIG_HOME", (elsewhere / "config").c_str());
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    const fs::path picture = fs::path(h.dataDir()) / "soal_1.png";
    std::ofstream(picture) << "png bytes";
    AdmobHelper::ShareImage(picture.string(), "Ayo jawab soal ini!");
    h.frame();
    const fs::path saved = fs::path(h.dataDir()) / "pictures" / "soal_1.png";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_TRUE(h.hasText("Gambar disimpan di " + saved.string()));
    // Nothing beside the settings went where the desktop keeps its pictures.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(elsewhere.path()), fs::recursive_directory_iterator()), 2);
    AdmobHelper::ShareImage((fs::path(h.dataDir()) / "absent.png").string(), "x");
    h.frame();
    EXPECT_TRUE(h.hasText("Gambar tidak dapat disimpan"));
}

}  // namespace

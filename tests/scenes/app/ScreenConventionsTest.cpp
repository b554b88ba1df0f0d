#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../GameHarness.h"
#include "app/AdmobHelper.h"
#include "app/Screen.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Toast.h"

namespace {

using namespace engine;

int builtDestinations = 0;

// The screen left for.
class Destination : public Layer {
public:
    bool init() {
        setName("Destination");
        ++builtDestinations;
        return true;
    }
};

// A screen with the shared background and header, leaving as every screen does.
class Leaving : public Layer {
public:
    bool init() {
        setName("Leaving");
        background_.add(*this, Color3{30, 136, 229});
        header_ = screen::addHeader(*this, "Judul", [this] { homeClick(); });
        screen::onBackKey(*this, [this] { homeClick(); });
        scheduleUpdate();
        return true;
    }
    void update(float dt) override { background_.step(dt, stageWrap); }
    void homeClick() {
        screen::beginLeaving(*this);
        header_.strip->runAction(Sequence::create(
            DelayTime::create(0.25f), MoveTo::create(0.25f, {0, getContentSize().height + 128}), DelayTime::create(0.25f),
            CallFunc::create([this] { screen::switchTo(*this, 2, [] { return screen::createScene<Destination>(); }); })));
    }
    screen::ScrollingBackground background_;
    screen::Header header_;
    bool stageWrap = false;
};

struct ConventionHarness {
    ConventionHarness()
        : harness(headlessOptions(), [] {
              auto& d = Director::instance();
              d.setDesignResolutionSize(768, 1280, FitPolicy::FixedWidth);
              d.runWithScene(screen::createScene<Leaving>());
          }) {
        MyHelper::prevScene = 0;
        MyHelper::tx = MyHelper::ty = 0;
        builtDestinations = 0;
    }
    Leaving* screen() const {
        return dynamic_cast<Leaving*>(Director::instance().getRunningScene()->getChildByName("Leaving"));
    }
    engine::testing::Harness harness;
};

TEST(ScreenConventions, HeaderStripTitleAndHomeButtonSitWhereScreensExpectThem) {
    ConventionHarness c;
    ASSERT_TRUE(c.harness.boot());
    const screen::Header& header = c.screen()->header_;
    ASSERT_TRUE(header.strip && header.title && header.home);
    EXPECT_EQ(header.strip->getBoundingBox(), (Rect{0, 1280 - 128, 768, 128}));
    EXPECT_EQ(header.title->getString(), "Judul");
    EXPECT_EQ(header.title->getOutlineWidth(), 6);
    const Vec2 homeWorld = header.home->convertToWorldSpace({0, header.home->getContentSize().height / 2});
    EXPECT_FLOAT_EQ(homeWorld.x, 10);
    EXPECT_FLOAT_EQ(homeWorld.y, 1280 - 64);
}

TEST(ScreenConventions, LeavingPlaysTheTouchSoundWritesPrevSceneAndSwitchesAfterTheExit) {
    ConventionHarness c;
    auto& h = c.harness;
    ASSERT_TRUE(h.boot());
    h.tap(h.screenCentreOf(*c.screen()->header_.home));
    const auto records = Audio::instance().records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) { return r.file == "sound/touch.mp3"; }));
    h.wait(0.7);
    EXPECT_EQ(h.sceneClass(), "Leaving");
    h.wait(0.1);
    EXPECT_EQ(h.sceneClass(), "Destination");
    EXPECT_EQ(MyHelper::prevScene, 2);
    EXPECT_EQ(builtDestinations, 1);
}

TEST(ScreenConventions, PressingAgainDuringTheExitRestartsItAndSwitchesOnce) {
    ConventionHarness c;
    auto& h = c.harness;
    ASSERT_TRUE(h.boot());
    h.key("back");
    h.wait(0.6);  // the strip is on its way up
    const float halfway = c.screen()->header_.strip->getPositionY();
    EXPECT_GT(halfway, 1280);
    h.key("back");  // starts over from here: 0.75 s more
    h.wait(0.6);
    EXPECT_EQ(h.sceneClass(), "Leaving");
    EXPECT_EQ(builtDestinations, 0);
    h.wait(0.3);
    EXPECT_EQ(h.sceneClass(), "Destination");
    EXPECT_EQ(builtDestinations, 1);
}

TEST(ScreenConventions, TheBackgroundScrollsOnTheSharedOffsetsAndWraps) {
    struct Case {
        bool stageWrap;
        float tx, ty, afterTx, afterTy;  // after one second
    };
    for (const Case& k : {Case{false, 760, 8, 264, 504}, Case{true, 500, 100, 4, 84}, Case{false, 100, 100, 116, 84}}) {
        ConventionHarness c;
        auto& h = c.harness;
        ASSERT_TRUE(h.boot());
        c.screen()->stageWrap = k.stageWrap;
        MyHelper::tx = k.tx;
        MyHelper::ty = k.ty;
        h.wait(1.0);
        EXPECT_NEAR(MyHelper::tx, k.afterTx, 0.05) << k.tx;
        EXPECT_NEAR(MyHelper::ty, k.afterTy, 0.05) << k.ty;
        const Rect shown = c.screen()->background_.sprite()->getTextureRect();
        EXPECT_FLOAT_EQ(shown.origin.x, MyHelper::tx);
        EXPECT_FLOAT_EQ(shown.size.width, 768);
        EXPECT_FLOAT_EQ(shown.size.height, 1280);
    }
}

TEST(ScreenConventions, BackgroundMusicStartsOnlyWhenNonePlays) {
    ConventionHarness c;
    ASSERT_TRUE(c.harness.boot());
    Audio::instance().clearRecords();
    screen::playBackgroundMusic();
    screen::playBackgroundMusic();
    const auto records = Audio::instance().records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.music; }), 1);
    EXPECT_TRUE(records.front().loop);
}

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

TEST(HostBridge, DesktopShareSavesThePictureIntoThePicturesFolder) {
    namespace fs = std::filesystem;
    const fs::path pictures = fs::temp_directory_path() / ("nurvelo-pictures-" + std::to_string(::getpid()));
    fs::remove_all(pictures);
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    const fs::path picture = fs::path(h.dataDir()) / "soal_1.png";
    std::ofstream(picture) << "png bytes";
    AdmobHelper::ShareImage(picture.string(), "Ayo jawab soal ini!");
    h.frame();
    const fs::path saved = pictures / "Nurvelo" / "soal_1.png";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_TRUE(h.hasText("Gambar disimpan di " + saved.string()));
    AdmobHelper::ShareImage((fs::path(h.dataDir()) / "absent.png").string(), "x");
    h.frame();
    EXPECT_TRUE(h.hasText("Gambar tidak dapat disimpan"));
    unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(pictures);
}

}  // namespace

namespace {

TEST(Lifecycle, TheBackgroundStopsFramesAndPausesAllAudioUntilTheForeground) {
    GameHarness game;
    auto& h = game.harness;
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    ASSERT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    const double before = engine::Director::instance().totalTime();
    h.background();
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
    h.wait(2.0);
    EXPECT_DOUBLE_EQ(engine::Director::instance().totalTime(), before);
    h.foreground();
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
    h.wait(0.5);
    EXPECT_GT(engine::Director::instance().totalTime(), before);
}

}  // namespace

namespace {

TEST(HarnessTexts, MessageBoxesCountAsShownTextAndEachRunStartsWithoutThem) {
    {
        GameHarness game;
        ASSERT_TRUE(game.harness.boot());
        EXPECT_FALSE(game.harness.hasText("Soal terkirim"));
        engine::MessageBox::show("Terima kasih!", "Soal terkirim");
        EXPECT_TRUE(game.harness.hasText("Soal terkirim"));
        EXPECT_TRUE(game.harness.hasText("Terima kasih!"));
    }
    GameHarness next;
    ASSERT_TRUE(next.harness.boot());
    EXPECT_FALSE(next.harness.hasText("Soal terkirim"));
}

}  // namespace

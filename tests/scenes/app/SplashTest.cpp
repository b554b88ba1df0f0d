/*
 * Runs the real start-up, from the splash through its loader to the main menu, and checks what it
 * shows, plays, logs and stores at given moments. The loader's level string is compared with one
 * rebuilt from the question bank and the stored keys. Further tests cover the fit to different
 * frame shapes, the screen name reported to the host, and a start with the pictures and questions
 * missing. Log, search paths and MyHelper values are process-wide, so tests clear or restore those
 * they depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../GameHarness.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempDir.h"

namespace {

// True if the file was started at any time in the records kept, whether or not it is still
// sounding.
bool played(const std::string& file) {
    const auto records = engine::Audio::instance().records();
    return std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.file == file; });
}

TEST(Splash, TimelineFromTheJingleToTheMainMenu) {
    engine::Log::clear();
    GameHarness game;
    auto& h = game.harness;
    ASSERT_TRUE(h.boot());
    EXPECT_EQ(h.sceneClass(), "Splash");
    EXPECT_TRUE(played("sound/tamberlo.mp3"));

    // wait takes a duration, so the time already run is subtracted to land on 3.4 s of the
    // director's clock, whatever boot used up.
    h.wait(3.4 - engine::Director::instance().totalTime());
    // Both nodes belong to the splash, so these pointers are used only while it is the running
    // scene.
    engine::Node* maker = h.findNode("splash.png");
    engine::Node* product = h.findNode("nurvelo.png");
    ASSERT_TRUE(maker && product);
    EXPECT_FLOAT_EQ(maker->getScale(), 1.0f);
    EXPECT_GT(maker->getOpacity(), 0);  // fading out, gone at 3.5 s
    EXPECT_EQ(product->getOpacity(), 0);
    EXPECT_FALSE(played("sound/nurvelo.mp3"));
    EXPECT_FALSE(engine::Log::contains("Data Level DB = "));

    h.wait(4.1 - engine::Director::instance().totalTime());
    EXPECT_EQ(maker->getOpacity(), 0);
    EXPECT_EQ(product->getOpacity(), 255);
    EXPECT_TRUE(played("sound/nurvelo.mp3"));
    EXPECT_TRUE(engine::Log::contains("Data Level DB = "));
    EXPECT_EQ(h.sceneClass(), "Splash");

    h.wait(7.6 - engine::Director::instance().totalTime());
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_EQ(MyHelper::prevScene, 0);
    // The main menu rebuilt the table once: one row per subject, not two.
    EXPECT_EQ(MyHelper::data_score.size(), QuestionBank::subjects().size());
    // The message is evaluated only when the check fails, and then there is at least one warning
    // for front() to return.
    EXPECT_EQ(engine::Log::warningCount(), 0u) << engine::Log::warnings().front();
}

TEST(Splash, TheLoaderLogsTheStoredLevels) {
    struct Case {
        std::vector<std::pair<int, int>> done;
    };
    for (const Case& c : {Case{{}}, Case{{{0, 0}, {0, 2}, {3, 1}}}}) {
        engine::Log::clear();
        GameHarness game;
        auto& h = game.harness;
        // Written before the clock reaches the loader, which logs between 3.4 s and 4.1 s in the
        // timeline above.
        for (auto [i, j] : c.done) h.store().setBool(StoredKeys::doneKey(i, j), true);
        h.wait(4.05);
        // The level string as the store says it must read.
        std::string expected;
        const auto subjects = QuestionBank::subjects();
        for (size_t i = 0; i < subjects.size(); ++i) {
            const int n = QuestionBank::questionCount(subjects[i].soal);
            for (int j = 0; j < n; ++j) {
                const bool on = std::find(c.done.begin(), c.done.end(), std::pair<int, int>(static_cast<int>(i), j)) !=
                                c.done.end();
                // One digit per question and a # between subjects. In the second case the first
                // subject begins 101, as its questions 0 and 2 are done.
                expected += on ? '1' : '0';
            }
            if (i + 1 < subjects.size()) expected += '#';
        }
        EXPECT_TRUE(engine::Log::contains("Data Level DB = " + expected + "\n") ||
                    engine::Log::contains("Data Level DB = " + expected));
        EXPECT_TRUE(engine::Log::contains("Jumlah Level Opened = " + std::to_string(c.done.size())));
        // The second case reads row 3, so fewer than four rows must stop the test before the
        // indexing below.
        ASSERT_GE(MyHelper::data_score.size(), 4u);
        for (auto [i, j] : c.done) EXPECT_EQ(MyHelper::data_score[static_cast<size_t>(i)][static_cast<size_t>(j)], 1);
    }
}

TEST(StartUp, FitPolicyAndMarginsFollowTheFrame) {
    struct Case {
        int width, height;
        float visibleW, visibleH, addX, addY;
        const char* line;
    };
    // The visible size is the frame divided by its scale, and each margin is half of what exceeds
    // 768x1280. For 1080x2340 the scale is 1080 / 768 = 1.40625, the height 1664 and the margin
    // 384 / 2 = 192. For 1536x2048 it is 2048 / 1280 = 1.6, the width 960 and the margin 192 / 2 =
    // 96.
    const Case cases[] = {
        {768, 1280, 768, 1280, 0, 0, "DESIGN RESOLUTION. X: 0.000000, Y: 0.000000"},
        {1080, 2340, 768, 1664, 0, 192, "DESIGN RESOLUTION. X: 0.000000, Y: 192.000000"},
        {1536, 2048, 960, 1280, 96, 0, "DESIGN RESOLUTION. X: 96.000000, Y: 0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Log::clear();
        GameHarness game(headlessOptions(c.width, c.height));
        ASSERT_TRUE(game.harness.boot());
        const engine::Size visible = engine::Director::instance().getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, c.visibleW);
        EXPECT_FLOAT_EQ(visible.height, c.visibleH);
        EXPECT_FLOAT_EQ(MyHelper::AddX, c.addX);
        EXPECT_FLOAT_EQ(MyHelper::AddY, c.addY);
        EXPECT_TRUE(engine::Log::contains(c.line));
        // The top-left of the design area.
        const engine::Vec2 topLeft = MyHelper::ToNormal(0, 0);
        EXPECT_FLOAT_EQ(topLeft.x, c.addX);
        EXPECT_FLOAT_EQ(topLeft.y, c.visibleH - c.addY);
        // The logos sit in the middle of the screen whatever its shape.
        const engine::Vec2 logo = game.harness.findNode("splash.png")->getPosition();
        EXPECT_FLOAT_EQ(logo.x, c.visibleW / 2);
        EXPECT_FLOAT_EQ(logo.y, c.visibleH / 2);
    }
}

TEST(StartUp, TheMainMenuReportsItsScreenName) {
    GameHarness game;
    game.harness.wait(7.6);
    const auto& calls = game.host->calls();
    const bool reported = std::any_of(calls.begin(), calls.end(), [](const HostCall& c) {
        // The order matters: std::get throws if the argument is not a string, so name, signature
        // and presence are tested first.
        return c.method == "trackLayar" && c.signature == "(Ljava/lang/String;)V" && !c.args.empty() &&
               std::get<std::string>(c.args[0]) == "[SCENE] Main Menu";
    });
    EXPECT_TRUE(reported);
    EXPECT_TRUE(engine::Log::contains("Set Screen Name = [SCENE] Main Menu"));
}

}  // namespace

namespace {

TEST(StartUp, MissingPicturesAreLoggedAndTheGameStillReachesTheMainMenu) {
    engine::Log::clear();
    test_support::TempDir empty;
    // Uses the plain harness because the search paths must change inside the start function,
    // before launching begins to load pictures.
    engine::testing::Harness h(headlessOptions(), [&] {
        // Only the fonts: every picture, sound and question file is missing.
        auto& files = engine::FileUtils::instance();
        std::vector<std::string> paths{empty.path()};
        for (const auto& p : files.searchPaths()) {
            if (p.find("generated-assets") != std::string::npos) paths.push_back(p);
        }
        files.setSearchPaths(paths);
        AppDelegate::applicationDidFinishLaunching();
    });
    h.wait(7.6);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_TRUE(engine::Log::contains("splash.png"));
    EXPECT_TRUE(engine::Log::contains("datasoal.plist"));
    EXPECT_TRUE(MyHelper::data_score.empty());
    // The ways on still work: the settings open without their pictures.
    h.key("back");
    h.wait(0.6);
    EXPECT_FALSE(h.hasEnded());
    // The search paths outlive this harness, so they are put back for the tests that run after it
    // in the same process.
    engine::FileUtils::instance().setSearchPaths(engine::FileUtils::defaultSearchPaths());
}

}  // namespace

/*
 * Plays the game's start on a headless harness and compares what is on screen, the sounds
 * recorded, the log and the calls to the host with what each moment should bring. A test builds
 * its own game, advances the clock to a chosen time and then looks. The log, MyHelper's fields and
 * the file search paths belong to the process rather than to one game, so the tests that time log
 * lines or count warnings clear the log before the game is built, and the one that narrows the
 * search paths puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../GameHarness.h"
#include "../practice/PracticeFixture.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempDir.h"

namespace {

// Searches all the records made so far, so a false answer at 3.4 s and a true one at 4.1 s place
// the start of the second jingle between those moments.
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

    // The times here are points on the director's clock, not lengths: subtracting what has already
    // run, the boot included, lands on 3.4 s however long the earlier steps took.
    h.wait(3.4 - engine::Director::instance().totalTime());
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
    // The macro evaluates the streamed text only when the comparison fails, so front() is not
    // called on an empty list of warnings.
    EXPECT_EQ(engine::Log::warningCount(), 0u) << engine::Log::warnings().front();
}

TEST(Splash, TheLoaderLogsTheStoredLevels) {
    // Four subjects of 3, 2, 0 and 1 questions.
    const std::vector<std::vector<practice_test::Q>> bank = {
        practice_test::plain(3), practice_test::plain(2), {}, practice_test::plain(1)};
    // levels is the table written out, one digit per question and a # between subjects. With rows
    // of 3, 2, 0 and 1 questions an unsolved store gives 000#00##0, the two adjacent # marking the
    // subject without questions. opened is the number of ones.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> done;  // the stored "done" keys
        std::string levels;
        int opened;
        std::vector<std::vector<int>> table;
    };
    const Case cases[] = {
        {"nothing solved", {}, "000#00##0", 0, {{0, 0, 0}, {0, 0}, {}, {0}}},
        {"some solved", {{0, 0}, {0, 2}, {1, 1}, {3, 0}}, "101#01##1", 4, {{1, 0, 1}, {0, 1}, {}, {1}}},
        // A key for a level the bank does not have is not counted.
        {"a level past the bank", {{1, 0}, {1, 2}, {2, 0}}, "000#10##0", 1, {{0, 0, 0}, {1, 0}, {}, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::clear();
        practice_test::Device device;
        device.useBank(bank);
        GameHarness game(device.options());
        auto& h = game.harness;
        // The keys go in before the clock moves, because the loader reads them on the way to 4.05
        // s. In the third case only (1, 0) counts: subject 1 has levels 0 and 1, and subject 2 has
        // none.
        for (auto [i, j] : c.done) h.store().setBool(StoredKeys::doneKey(i, j), true);
        h.wait(4.05);
        const auto lines = engine::Log::lines();
        // Compares whole lines, so an expected count of 4 is not satisfied by a line ending in 41,
        // nor a table by one with more rows after it.
        auto logged = [&](const std::string& line) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == line; });
        };
        EXPECT_TRUE(logged("Data Level DB = " + c.levels)) << ::testing::PrintToString(lines);
        EXPECT_TRUE(logged("Jumlah Level Opened = " + std::to_string(c.opened)));
        EXPECT_EQ(MyHelper::data_score, c.table);
    }
}

TEST(StartUp, FitPolicyAndMarginsFollowTheFrame) {
    struct Case {
        int width, height;
        float visibleW, visibleH, addX, addY;
        const char* line;
    };
    // The design is 768 by 1280, and the frame's shape decides which side is kept. 1080x2340 is
    // narrower, so the width stays 768 and the height becomes 2340 / (1080 / 768) = 1664, leaving
    // (1664 - 1280) / 2 = 192 above and below. 1536x2048 is wider, so the height stays 1280 and
    // the width becomes 1536 / 1.6 = 960, leaving 96 on each side.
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
        // ToNormal takes y downwards from the top of the design and returns it upwards from the
        // bottom of the screen: on the 1664 high screen, 0 becomes 1664 - 192 = 1472.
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
        // The order of the conditions matters: the signature promises a single string and the list
        // is known not to be empty before args[0] is read as a string.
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
    // The harness is built directly so that the start-up function can be replaced: the search
    // paths have to be narrowed before applicationDidFinishLaunching loads anything.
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
    // The search paths outlive this game, so later tests in the process would miss their files
    // without this. The checks above are all EXPECT, which carry on after a failure; an ASSERT
    // could return before this line.
    engine::FileUtils::instance().setSearchPaths(engine::FileUtils::defaultSearchPaths());
}

}  // namespace

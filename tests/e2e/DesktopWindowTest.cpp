// The program in a real window under Xvfb: F11 and Alt+Enter toggle fullscreen, which
// letterboxes the portrait design on the wide screen, and the window's size and fullscreen
// state carry over to the next run on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/Xvfb.h"
#include "tests/e2e/Command.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
        fs::create_directories(device_);
    }

    // One run of the game in a window on a 1024 x 768 screen, on the same device each time.
    e2e::CommandRun play(const std::string& args, const std::string& script) {
        const std::string path = temp_ / ("run" + std::to_string(++runs_) + ".txt");
        std::ofstream(path) << script;
        // The system's GL driver is unloaded before a sanitizer build's leak check runs: leaks
        // are checked headless only.
        const e2e::XServer x("1024x768x24");
        if (!x.running()) return {-1, x.error()};
        return e2e::run(x.environment() + "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 " + NURVELO_PROGRAM + " --skip-splash --mute --log --data-dir " +
                        device_.string() + " " + args + " --script " + path);
    }

    std::string remembered() const {
        std::ifstream in(device_ / "window.ini");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test_support::TempDir temp_;
    fs::path device_ = temp_ / "device";
    int runs_ = 0;
};

TEST_F(DesktopWindow, FullscreenIsLetterboxedAndRememberedWithTheWindowSize) {
    // 768 x 1280 on 1024 x 768: 0.6 pixels a unit, a 461-pixel column in the middle.
    e2e::CommandRun run = play("--size 480x800",
                               "wait 0.3\n"
                               "expect-fullscreen off\n"
                               "key f11\n"
                               "wait 0.3\n"
                               "expect-fullscreen on\n"
                               "print-stats\n"
                               "key alt+return\n"
                               "wait 0.3\n"
                               "expect-fullscreen off\n"
                               "resize 600 900\n"
                               "wait 0.3\n"
                               "key f11\n"
                               "wait 0.3\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "fullscreen"), "1") << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "frame"), "1024x768") << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "viewport"), "281,0,461x768") << run.output;
    // Left fullscreen: what comes back is the window as it was before.
    EXPECT_NE(remembered().find("width=600\nheight=900\nfullscreen=1\n"), std::string::npos) << remembered();

    // The next run opens fullscreen; leaving it gives the remembered window.
    run = play("",
               "wait 0.3\n"
               "expect-fullscreen on\n"
               "key f11\n"
               "wait 0.3\n"
               "expect-fullscreen off\n"
               "print-stats\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "frame"), "600x900") << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "viewport"), "0,0,600x900") << run.output;
    EXPECT_NE(remembered().find("width=600\nheight=900\nfullscreen=0\n"), std::string::npos) << remembered();

    // --size wins over the remembered size.
    run = play("--size 500x700", "wait 0.3\nprint-stats\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "frame"), "500x700") << run.output;
}

// The window is titled with the game's name; --fullscreen opens it fullscreen whatever the
// last run left, and leaving fullscreen gives the window asked for.
TEST_F(DesktopWindow, TheWindowIsTitledNurveloAndFullscreenCanBeAskedFor) {
    e2e::CommandRun run = play("--size 480x800 --fullscreen",
                               "wait 0.3\nexpect-fullscreen on\nprint-stats\nkey f11\nwait 0.3\n"
                               "expect-fullscreen off\nprint-stats\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("window: \"Nurvelo\", 480x800"), std::string::npos) << run.output;
    EXPECT_EQ(e2e::statsField(run.output, "frame"), "480x800") << run.output;
    EXPECT_NE(remembered().find("fullscreen=0\n"), std::string::npos) << remembered();
}

TEST_F(DesktopWindow, ABrokenOrUnwritableWindowFileFallsBackToTheDefaultWindow) {
    std::ofstream(device_ / "window.ini") << "width=wide\nheight=900\n";
    e2e::CommandRun run = play("", "wait 0.3\nexpect-fullscreen off\nprint-stats\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ignoring the remembered window in " + (device_ / "window.ini").string() +
                              ": width is \"wide\""),
              std::string::npos)
        << run.output;
    // The default window: the portrait design scaled to the screen, and written down afresh.
    const std::string frame = e2e::statsField(run.output, "frame");
    EXPECT_NE(frame, "") << run.output;
    EXPECT_NE(remembered().find("width=" + frame.substr(0, frame.find('x')) + "\n"), std::string::npos) << remembered();

    // A data folder that cannot be made: the game still plays, and says what it cannot keep.
    std::ofstream(temp_ / "plain-file") << "not a folder";
    device_ = fs::path(temp_ / "plain-file") / "device";
    run = play("--size 480x800", "wait 0.3\nexpect-scene MainMenu\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the window's size is not remembered"), std::string::npos) << run.output;
}

}  // namespace

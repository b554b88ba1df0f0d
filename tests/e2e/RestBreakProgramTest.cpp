// The rest break played by the real program: headless frame-exact, and in a window under Xvfb.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/Xvfb.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int width = 0, height = 0;
};

Shot sizeOf(const fs::path& path) {
    Shot shot;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        shot = {s->w, s->h};
        SDL_FreeSurface(s);
    }
    return shot;
}

// A basket from the first hanging point, the whole game to its result and back to the menu,
// then a flappy game to its crash, its replay and back. `slow` stretches the waits that animations need in a window.
std::string restBreakScript(const fs::path& dir, int slow, bool wholeGame) {
    auto wait = [slow](double s) { return "wait " + std::to_string(s * slow) + "\n"; };
    std::string s = wait(8) + "tap-node mainmenu/b_mainGame.png\n" + wait(2) + "expect-scene PilihBermain\n" +
                    "expect-text \"FLAPPY BEE\"\ntap-node game/game1.png\n" + wait(1.5) + "expect-scene Basket\n";
    if (wholeGame) {
        s += "drag 500 300 691.5 628 0.2\nwait 2.5\nexpect-text \"10\"\nwait 89\nexpect-scene Result\nwait 4\n"
             "shot " + (dir / "result.png").string() + "\nkey back\nwait 2\n";
    } else {
        s += "drag 500 300 691.5 628 0.2\n" + wait(1) + "shot " + (dir / "basket.png").string() + "\nkey back\n" +
             wait(2);
    }
    s += "expect-scene MainMenu\nshot " + (dir / "menu.png").string() + "\ntap-node mainmenu/b_mainGame.png\n" +
         wait(2) + "tap-node game/game2.png\n" + wait(1.5) + "expect-scene FlappyScene\ntap 384 600\n" + wait(1) +
         "tap 384 600\n" + wait(8) + "shot " + (dir / "flappy.png").string() +
         "\ntap-node flappy/play.png\n" + wait(1.5) + "expect-scene FlappyScene\nkey back\n" + wait(1.5) +
         "expect-scene MainMenu\n";
    return s;
}

}  // namespace

TEST(RestBreakProgram, PlaysBothGamesHeadlessToTheirEnds) {
    test_support::TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "play.txt") << restBreakScript(dir, 1, true);
    const ProgramRun run = runCommand(std::string(NURVELO_PROGRAM) + " --headless --seed 3 --mute --script " +
                                      (dir / "play.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    const Shot result = sizeOf(dir / "result.png"), menu = sizeOf(dir / "menu.png");
    EXPECT_EQ(result.width, 1280);  // the court and its result in landscape
    EXPECT_EQ(result.height, 768);
    EXPECT_EQ(menu.width, 768);  // and the menu back in portrait
    EXPECT_EQ(menu.height, 1280);
}

TEST(RestBreakProgram, PlaysBothGamesInAWindowUnderXvfb) {
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    test_support::TempDir temp;
    const fs::path dir = temp.path();
    std::ofstream(dir / "play.txt") << restBreakScript(dir, 2, false);
    const e2e::XServer x("1400x1400x24");
    ASSERT_TRUE(x.running()) << x.error();
    const ProgramRun run = runCommand(x.environment() + "ASAN_OPTIONS=detect_leaks=0 " + NURVELO_PROGRAM + " --size 480x800 --seed 3 --mute --script " +
                                      (dir / "play.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    const Shot basket = sizeOf(dir / "basket.png"), flappy = sizeOf(dir / "flappy.png");
    EXPECT_EQ(basket.width, 800);  // the window turned for the court
    EXPECT_EQ(basket.height, 480);
    EXPECT_EQ(flappy.width, 480);
    EXPECT_EQ(flappy.height, 800);
}

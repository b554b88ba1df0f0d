// Runs the real program on scenario files and checks its exit status, messages and pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "tests/e2e/Xvfb.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the folder and the scenario files in
// it belong to one test. Anything carried between program runs has to travel through a path the
// test passes itself, such as a --data-dir under dir_.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = temp_.path(); }

    // The stream is a temporary, so it is flushed and closed at the end of its own statement,
    // before the path is returned. That matters because another process reads the file next.
    // Writing to a name already used replaces the old text, which the loops that reuse one file
    // name depend on.
    std::string writeScenario(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // The arguments are joined into a shell command without quoting, so a caller has to quote for
    // the shell: --profile '' passes an empty argument, where nothing at all would pass none.
    ProgramRun program(const std::string& args) { return runCommand(std::string(NURVELO_PROGRAM) + " " + args); }

    test_support::TempDir temp_;
    fs::path dir_;
};

// Owns one decoded image. A null surface means the load failed, and both sizes are then 0. Tests
// still assert on surface before they touch pixels, because the code that reads pixels
// dereferences it without a check.
struct Picture {
    // The deleter is a plain function pointer, so the pointer type cannot supply it by itself; the
    // initializer has to name SDL_FreeSurface.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
};

// Converts whatever format the file decodes to into RGBA32, whose bytes lie in memory as R, G, B,
// A on any byte order. The pixel loops here count on that: channel c of column x is at byte x * 4
// + c. If decoding or conversion fails the result holds a null surface.
Picture loadPicture(const fs::path& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
        p.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        // The conversion returns a new surface and leaves the decoded one with its owner, so it is
        // freed here whether or not the conversion worked.
        SDL_FreeSurface(raw);
    }
    return p;
}

// Mean absolute difference per channel (0..255) and the share of pixels that differ by more
// than `threshold` in any channel.
void comparePictures(const Picture& a, const Picture& b, double& meanDiff, double& farShare, int threshold) {
    // Both surfaces must be loaded and of equal size: the loops run over a's width and height and
    // read b at the same places. Callers assert this before the call.
    const auto* pa = static_cast<const uint8_t*>(a.surface->pixels);
    const auto* pb = static_cast<const uint8_t*>(b.surface->pixels);
    double sum = 0;
    long far = 0;
    // Widened before the multiplication, so the product is computed as a long.
    const long pixels = static_cast<long>(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y) {
        // Rows are found by pitch, taken from each surface separately, because a row may carry
        // padding after its last pixel and the two need not be padded alike.
        const uint8_t* ra = pa + y * a.surface->pitch;
        const uint8_t* rb = pb + y * b.surface->pitch;
        for (int x = 0; x < a.width(); ++x) {
            int worst = 0;
            // Three channels are compared, and alpha is left out of both figures.
            for (int c = 0; c < 3; ++c) {
                // The bytes are promoted to int before the subtraction, so a darker a gives a
                // negative number for abs to turn round and nothing wraps.
                const int d = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            // A pixel counts once, by its worst channel. With threshold 48, differences of 10, 50
            // and 3 add 63 to the sum and one to far; differences of 48, 48 and 48 add 144 and
            // leave far alone.
            if (worst > threshold) ++far;
        }
    }
    // The sum covers three channels per pixel, hence the factor. Two pixels, one off by 63 in
    // total and one equal, give a mean of 63 / 6 = 10.5 and a far share of 0.5.
    meanDiff = sum / (pixels * 3.0);
    farShare = static_cast<double>(far) / pixels;
}

}  // namespace

// Takes the good path through the script verbs: one scenario whose expectations all hold, so the
// exit status alone tells whether they passed. The first checks come at 0.5 s, within the splash,
// and the later ones at 7.7 s, on the menu.
TEST_F(ProgramTest, ScenarioThatHoldsExitsZeroAndWritesAFullSizeShot) {
    const fs::path shot = dir_ / "first.png";
    // The escapes pass through two readers. The C++ literal puts \" into the file, and the
    // scenario's own quoting turns that into a bare quote, so the stored text is halo "dunia" with
    // its quotes. The expect-store line is written the same way and has to match it.
    const std::string script = writeScenario("ok.txt",
                                             "# the splash, then the main menu\n"
                                             "wait 0.5\n"
                                             "expect-scene Splash\n"
                                             "expect-sound sound/tamberlo.mp3\n"
                                             "wait 7.2\n"
                                             "expect-scene MainMenu\n"
                                             "expect-log \"Jumlah Level Opened = 0\"\n"
                                             "set-store sample.note text \"halo \\\"dunia\\\"\"\n"
                                             "expect-store sample.note \"halo \\\"dunia\\\"\"\n"
                                             "shot " + shot.string() + "\n");
    const ProgramRun run = program("--headless --script " + script);
    EXPECT_EQ(run.status, 0) << run.output;
    const Picture picture = loadPicture(shot);
    ASSERT_TRUE(picture.surface) << "no screenshot at " << shot;
    // The run gives no --size, so this also pins the default frame of 768 by 1280.
    EXPECT_EQ(picture.width(), 768);
    EXPECT_EQ(picture.height(), 1280);
}

// Runs many broken scenarios, one per program start. A scenario that fails ends with status 1,
// which keeps it apart from the status 2 that command line errors give.
TEST_F(ProgramTest, FailedExpectationExitsOneNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;  // a piece of what the program must print
    };
    const Case cases[] = {
        {"wait 1\nexpect-text \"Tidak Ada\"\n", "line 2: no visible label shows \"Tidak Ada\""},
        {"wait 0.1\n\n# comment\ntap-node no-such-node\n", "line 4: no visible node"},
        {"expect-store never.written 1\n", "line 1: the store holds nothing under \"never.written\""},
        {"wait 0.1\nexpect-scene Nowhere\n", "line 2: the running screen is \"Splash\", not \"Nowhere\""},
        {"wait one\n", "line 1: wait needs a number"},
        {"tap 10\n", "line 1:"},
        {"expect-text \"unterminated\n", "line 1:"},
        {"fly 1 2\n", "line 1:"},
        {"expect-end\n", "line 1: the game has not ended"},
        // Lines after the end cannot be checked, so they fail rather than pass unseen.
        {"wait 8.2\nkey back\nwait 0.6\ntap-text \"Keluar\"\nexpect-end\nexpect-text \"Tidak Ada\"\n",
         "line 6: the game has ended"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own file, bad0.txt, bad1.txt and so on.
        const std::string script = writeScenario("bad" + std::to_string(i++) + ".txt", c.script);
        const ProgramRun run = program("--headless --script " + script);
        // EXPECT rather than ASSERT, so one failing case does not hide the result of those after
        // it.
        EXPECT_EQ(run.status, 1) << c.script << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in: " << run.output;
    }
}

TEST_F(ProgramTest, TextCountsAsShownOnlyWhenItIsDrawn) {
    // The exit question waits at scale 0 and the report's boxes fade out with their figures:
    // neither is shown then, whatever the labels' own opacity.
    const std::string script = writeScenario("shown.txt",
                                             "wait 8.2\n"
                                             "expect-no-text \"Keluar\"\n"
                                             "key back\n"
                                             "wait 0.6\n"
                                             "expect-text \"Keluar\"\n"
                                             "key back\n"
                                             "wait 1.1\n"
                                             "expect-no-text \"Keluar\"\n"
                                             "tap-node mainmenu/b_setting.png\n"
                                             "wait 2\n"
                                             "tap-node setting/b_laporan.png\n"
                                             "wait 2.5\n"
                                             "expect-scene Laporan\n"
                                             "expect-text \"Total Main: 0\"\n"
                                             "key back\n"
                                             "wait 0.6\n"
                                             "expect-scene Laporan\n"
                                             "expect-no-text \"Total Main: 0\"\n"
                                             "wait 0.5\n"
                                             "expect-scene Setting\n"
                                             "tap-node stage/btn_home.png\n"
                                             "wait 2\n"
                                             "expect-scene MainMenu\n"
                                             "key back\n"
                                             "wait 0.6\n"
                                             "tap-text \"Keluar\"\n"
                                             "expect-end\n");
    const ProgramRun run = program("--headless --script " + script);
    EXPECT_EQ(run.status, 0) << run.output;
}

namespace {

// The fields of the program's stats line ("stats name=value ..."); empty when it printed none.
std::map<std::string, std::string> statsFields(const std::string& output) {
    // Builds the map from output that may hold other lines as well. If several stats lines appear,
    // fields with the same name take the value of the last one.
    std::map<std::string, std::string> fields;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match at the start of the line and nowhere else, so this is a
        // prefix test; the word stats further along a line does not count.
        if (line.rfind("stats ", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        for (std::string word; words >> word;) {
            // Splits at the first equals sign, so viewport=530,0,540x900 becomes viewport and
            // 530,0,540x900. Fields are parted by white space, and a word without an equals sign
            // is dropped.
            const size_t eq = word.find('=');
            if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return fields;
}

// With no helps left, a help press shows the game's own panel (never a dialog of the desktop):
// it covers the question until OK, then the lamp it names opens.
TEST_F(ProgramTest, NoHelpsLeftShowsTheGamesPanelUntilOk) {
    // The store is set to 0 helps before the game screen opens. The tap on hint4 while the panel
    // is up must open nothing, which shows that the panel takes the touches. Back then has to
    // close the panel and stay on Bermain. The second time two taps on OK follow each other with
    // no wait, and the lamp must still open afterwards.
    const std::string script = writeScenario("nohelp.txt",
                                             "set-store hint int 0\n"
                                             "wait 1\n"
                                             "tap-node mainmenu/btn_mulai.png\n"
                                             "wait 1.5\n"
                                             "tap-node mapel/icon_shalat.png\n"
                                             "wait 1.5\n"
                                             "tap-node level-1\n"
                                             "wait 2\n"
                                             "expect-scene Bermain\n"
                                             "tap-node hint2\n"
                                             "wait 0.6\n"
                                             "expect-text \"Bantuan Habis!\"\n"
                                             "expect-text \"Bantuan telah habis, silakan menekan tombol bantuan "
                                             "(gambar lampu) untuk menambah jumlah bantuan\"\n"
                                             "expect-log \"message box: Bantuan Habis!\"\n"
                                             "tap-node hint4\n"
                                             "wait 0.6\n"
                                             "expect-no-text \"Dapatkan Tambahan Bantuan\"\n"
                                             "key back\n"
                                             "wait 1.5\n"
                                             "expect-scene Bermain\n"
                                             "expect-no-text \"Bantuan Habis!\"\n"
                                             "tap-node hint2\n"
                                             "wait 0.6\n"
                                             "tap-text \"OK\"\n"
                                             "tap-text \"OK\"\n"
                                             "wait 0.6\n"
                                             "expect-no-text \"Bantuan Habis!\"\n"
                                             "tap-node hint4\n"
                                             "wait 0.6\n"
                                             "expect-text \"Dapatkan Tambahan Bantuan\"\n");
    // The waits in the script are short because the splash is skipped; a run that shows it needs
    // about 8 s before the menu can be used, as other scenarios here do.
    const ProgramRun run = program("--headless --skip-splash --script " + script);
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace

// Pins how many frames a scripted run steps through and how many of those it really draws. The
// exact counts hold because a headless script advances by a fixed 60 frames for each second of
// wait.
TEST_F(ProgramTest, PrintStatsReportsTheRunSoFar) {
    struct Case {
        const char* args;
        const char* script;
        const char* scene;
        long frames;  // the first is drawn as the run starts
        long drawn;   // then the last of each wait, unless it shows what the one before showed
        bool text;    // the screen shows labels
    };
    // Frames are 1 for the start plus 60 per second waited: wait 1 gives 61, and 1.5 s and 0.5 s
    // give 1 + 90 + 30 = 121. Drawn is 1 for the start plus one per wait, less those that changed
    // nothing: both waits of the fourth case end on the same still logo, so it stays at 2. With
    // draw-every-frame on, the repeated picture is drawn as well, giving 3.
    const Case cases[] = {
        {"--skip-splash", "print-stats\n", "MainMenu", 1, 1, true},
        {"--skip-splash", "wait 1\nprint-stats\n", "MainMenu", 61, 2, true},
        {"", "wait 0.5\nprint-stats\n", "Splash", 31, 2, false},
        // The maker's logo holds still from 1 s to 3 s.
        {"", "wait 1.5\nwait 0.5\nprint-stats\n", "Splash", 121, 2, false},
        {"", "draw-every-frame on\nwait 1.5\nwait 0.5\nprint-stats\n", "Splash", 121, 3, false},
    };
    for (const Case& c : cases) {
        const std::string script = writeScenario("stats.txt", c.script);
        const ProgramRun run = program(std::string("--headless --mute ") + c.args + " --script " + script);
        // ASSERT, because a run that failed has no figures worth comparing and each lookup below
        // would fail with it.
        ASSERT_EQ(run.status, 0) << c.script << run.output;
        // Not const, since operator[] adds an empty string for a missing name. atol turns that
        // into 0, so a field that was not printed fails the checks below that ask for more than 0.
        auto stats = statsFields(run.output);
        EXPECT_EQ(stats["scene"], c.scene) << run.output;
        EXPECT_EQ(std::atol(stats["frames"].c_str()), c.frames) << run.output;
        EXPECT_EQ(std::atol(stats["drawn"].c_str()), c.drawn) << c.script << run.output;
        // The comparison is between two booleans, so it also demands that a screen without labels,
        // the splash, has made no text textures.
        EXPECT_EQ(std::atol(stats["text-textures"].c_str()) > 0, c.text) << run.output;
        // These figures vary with the machine and the renderer, so they are checked for being
        // above 0 and not for a value.
        for (const char* field : {"draw-calls", "pictures", "peak-rss-kb"})
            EXPECT_GT(std::atol(stats[field].c_str()), 0) << field << " in " << run.output;
    }
    // print-stats takes no words after it. An extra one is an error of that line, with the status
    // of a failed scenario.
    const ProgramRun extra = program("--headless --script " + writeScenario("extra.txt", "print-stats now\n"));
    EXPECT_EQ(extra.status, 1);
    EXPECT_NE(extra.output.find("line 1:"), std::string::npos) << extra.output;
}

// print-nodes lists what tap-node finds, each at the point a tap there reaches.
TEST_F(ProgramTest, PrintNodesListsEachNodeWhereATapReachesIt) {
    // Works in two runs: the first prints the nodes and the second taps the point read from that
    // listing. Both wait 1 s first, so the button stands in the same place when it is tapped as
    // when it was listed.
    const ProgramRun list = program("--headless --mute --skip-splash --script " +
                                    writeScenario("nodes.txt", "wait 1\nprint-nodes\n"));
    ASSERT_EQ(list.status, 0) << list.output;
    // The text up to and including at=, so that adding its length to the place where it was found
    // lands on the first digit of the point.
    const std::string entry = "node picture=\"mainmenu/b_setting.png\" at=";
    const size_t at = list.output.find(entry);
    // Has to stop the test: the offsets below are worked out from this position and mean nothing
    // if the entry is missing.
    ASSERT_NE(at, std::string::npos) << list.output;
    const size_t from = at + entry.size(), end = list.output.find('\n', from);
    std::string point = list.output.substr(from, end - from);
    // The listing writes a point as x,y and the tap verb takes two words, so 384,640 has to become
    // 384 640.
    std::replace(point.begin(), point.end(), ',', ' ');
    // The scene node sits at the middle of the 768 by 1280 frame: 768 / 2 = 384 and 1280 / 2 =
    // 640.
    EXPECT_NE(list.output.find("node name=\"MainMenu\" at=384,640\n"), std::string::npos) << list.output;
    // Every line names a node by what tap-node takes.
    std::istringstream lines(list.output);
    for (std::string line; std::getline(lines, line);) {
        // Other output may stand between the node lines, so lines without the prefix are passed
        // over.
        if (line.rfind("node ", 0) != 0) continue;
        // The space before name= and picture= makes sure that a field begins there, so a longer
        // field name ending in the same letters does not match.
        EXPECT_TRUE(line.find(" name=\"") != std::string::npos || line.find(" picture=\"") != std::string::npos) << line;
    }

    const ProgramRun tap = program("--headless --mute --skip-splash --script " +
                                   writeScenario("tap.txt", "wait 1\ntap " + point + "\nwait 2\nexpect-scene Setting\n"));
    EXPECT_EQ(tap.status, 0) << point << ": " << tap.output;

    const ProgramRun extra = program("--headless --script " + writeScenario("extra.txt", "print-nodes all\n"));
    EXPECT_EQ(extra.status, 1);
    EXPECT_NE(extra.output.find("line 1:"), std::string::npos) << extra.output;
}

// A portrait design in a landscape frame: the bars beside it show the green backdrop with its
// pattern, not black.
TEST_F(ProgramTest, LetterboxBarsShowTheBackgroundPattern) {
    // The frame is resized while the program runs, so the test covers the layout worked out again
    // after a resize and not just the one made at the start.
    const fs::path shot = dir_ / "wide.png";
    const ProgramRun run = program("--headless --mute --skip-splash --script " +
                                   writeScenario("wide.txt", "wait 0.5\nresize 1600 900\nwait 0.5\nprint-stats\nshot " +
                                                                 shot.string() + "\n"));
    ASSERT_EQ(run.status, 0) << run.output;
    // The 768 by 1280 design is scaled to the frame's height: 900 / 1280 = 0.703125, and 768 times
    // that is 540. The remaining 1600 - 540 = 1060 is split into 530 on either side, so the
    // picture covers columns 530 to 1069. The bar ranges below are built on these numbers, hence
    // the ASSERT.
    ASSERT_EQ(e2e::statsField(run.output, "viewport"), "530,0,540x900") << run.output;
    const Picture picture = loadPicture(shot);
    ASSERT_TRUE(picture.surface);
    ASSERT_EQ(picture.width(), 1600);
    // The left and the right bar as half-open column ranges. They are counted separately, so a
    // good bar cannot make up for a bad one.
    for (const auto& [from, to] : {std::pair{0, 530}, std::pair{1070, 1600}}) {
        long black = 0, backdrop = 0, lighter = 0, pixels = 0;
        // Looks at one pixel in nine, every third row and column. At 900 rows a bar 530 wide gives
        // 300 rows of 177 columns, 53,100 samples.
        for (int y = 0; y < picture.height(); y += 3) {
            const auto* row = static_cast<const uint8_t*>(picture.surface->pixels) + y * picture.surface->pitch;
            // pixels advances together with x, so it is the number of samples really taken and the
            // shares below need no formula of their own.
            for (int x = from; x < to; x += 3, ++pixels) {
                const uint8_t* p = row + x * 4;
                // Near black counts as black too, so a very dark bar does not get past the check.
                if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++black;
                // Matches the backdrop colour 11, 191, 31 with up to 5 levels of play per channel.
                // A pixel outside that band counts as lighter when its green exceeds 191: a green
                // of 200 is pattern, while 195 with matching red and blue is still backdrop.
                if (std::abs(p[0] - 11) < 6 && std::abs(p[1] - 191) < 6 && std::abs(p[2] - 31) < 6) ++backdrop;
                else if (p[1] > 191) ++lighter;  // the pattern's stars and moons lighten the green
            }
        }
        EXPECT_EQ(black, 0) << "bar " << from << "-" << to;
        // Of 53,100 samples more than 26,550 must be plain backdrop.
        EXPECT_GT(backdrop, pixels / 2) << "bar " << from << "-" << to;
        // More than 1,062 of 53,100 samples must be lighter. A bar of flat green passes the two
        // checks above and fails this one, so this is the check that needs the pattern itself.
        EXPECT_GT(lighter, pixels / 50) << "bar " << from << "-" << to;
    }
}

TEST_F(ProgramTest, NumbersThatAreNotFiniteAreRefused) {
    // An endless wait would hang the run instead of failing it.
    for (const char* script : {"wait inf\n", "wait nan\n", "tap nan 10\n", "drag 0 0 10 10 inf\n"}) {
        const std::string path = writeScenario("number.txt", script);
        // timeout ends a run that hangs and then exits with 124, not 1, so an endless wait shows
        // up as a failed case and does not stall the whole suite.
        const ProgramRun run = runCommand("timeout 60 " + std::string(NURVELO_PROGRAM) + " --headless --script " + path);
        EXPECT_EQ(run.status, 1) << script << run.output;
        EXPECT_NE(run.output.find("line 1: "), std::string::npos) << script << run.output;
    }
}

// Three separate program runs: one writes the key, one reads it from the same folder, and one
// without the folder must not find it.
TEST_F(ProgramTest, StoredKeysSurviveIntoTheNextRunOnTheSameDataDir) {
    const fs::path data = dir_ / "device";
    fs::create_directories(data);
    const std::string first = writeScenario("first.txt", "set-store sample.level int 7\nwait 0.1\n");
    const std::string second = writeScenario("second.txt", "expect-store sample.level 7\n");
    // The same text as the second scenario. The two runs differ in --data-dir alone, so their
    // different statuses come from the folder.
    const std::string fresh = writeScenario("fresh.txt", "expect-store sample.level 7\n");
    EXPECT_EQ(program("--headless --data-dir " + data.string() + " --script " + first).status, 0);
    EXPECT_EQ(program("--headless --data-dir " + data.string() + " --script " + second).status, 0);
    // Without the same folder it is another device.
    EXPECT_EQ(program("--headless --script " + fresh).status, 1);
}

// The data reset runs on a worker: a scripted run waits for it before every frame, so the
// same script draws the same frames and stores the same keys on every run, however slow
// the worker is.
TEST_F(ProgramTest, TheSameScriptGivesTheSameFramesAndStoreOnEveryRun) {
    // Holds the raw bytes of each PNG file. Equal bytes are a stricter test than equal pixels and
    // need no decoding.
    std::string shots[3];
    for (int run = 0; run < 3; ++run) {
        const fs::path during = dir_ / ("during" + std::to_string(run) + ".png");
        // The shot is taken 0.2 s after the reset is confirmed, at the point where a worker
        // running freely could be further along in one run than in another. The store is checked
        // 1.3 s later. done0_0 starts as true, so reading false shows that the reset really
        // changed it.
        const std::string script = writeScenario(
            "reset" + std::to_string(run) + ".txt",
            "set-store done0_0 bool true\nwait 8\ntap-node mainmenu/b_setting.png\nwait 2.5\n"
            "tap-node setting/b_reset.png\nwait 0.7\ntest-hook grown-up-check\nwait 1.2\ntap-text \"Ya\"\nwait 0.2\nshot " +
                during.string() +
                "\nwait 1.3\nexpect-store done0_0 false\nexpect-text \"Data Berhasil Dihapus!\"\n");
        // A fixed seed keeps random choices equal between runs. No --data-dir is given, so a run
        // does not start from the store the previous one left.
        const ProgramRun result = program("--headless --seed 5 --script " + script);
        ASSERT_EQ(result.status, 0) << result.output;
        // Opened as binary so that the bytes are read unchanged.
        std::ifstream in(during, std::ios::binary);
        shots[run].assign(std::istreambuf_iterator<char>(in), {});
        // Without this, three shots that were never written would be three empty strings and
        // compare as equal.
        ASSERT_FALSE(shots[run].empty());
    }
    // Two comparisons are enough, since two runs that both match the first also match each other.
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_EQ(shots[0], shots[2]);
}

// Each child named on the command line plays on a store of their own, and the scenario's
// store verbs work inside it; with two children a start without a name asks who plays.
TEST_F(ProgramTest, EachProfileNamedOnTheCommandLineKeepsItsOwnProgress) {
    // One data folder is shared by all the runs that name a child, so what keeps their progress
    // apart is the profile and not the folder.
    const std::string data = (dir_ / "data").string();
    const std::string ani = writeScenario("ani.txt", "wait 8\nexpect-scene MainMenu\nexpect-text \"Ani\"\n"
                                                     "set-store hint int 3\nexpect-store username Ani\n");
    const std::string budi = writeScenario("budi.txt", "wait 8\nexpect-scene MainMenu\nexpect-text \"Budi\"\n"
                                                       "set-store hint int 9\nexpect-store username Budi\n");
    // Read after the second child has stored 9 under the same key: finding 3 shows that neither
    // child's count overwrote the other's.
    const std::string again = writeScenario("again.txt", "wait 8\nexpect-store hint 3\nexpect-store username Ani\n");
    const std::string ask = writeScenario("ask.txt", "wait 8\nexpect-scene PilihProfil\nexpect-text \"Siapa yang bermain?\"\n");
    // The order matters. Ani's second run must come after Budi's, or the check that her count
    // survived his would prove nothing.
    for (const auto& [profile, script] : {std::pair{"Ani", ani}, {"Budi", budi}, {"Ani", again}}) {
        const ProgramRun run = program("--headless --data-dir " + data + " --profile " + profile + " --script " + script);
        EXPECT_EQ(run.status, 0) << profile << ": " << run.output;
    }
    // Runs after the loop because the question appears once two children exist in the folder; the
    // loop is what creates them.
    const ProgramRun asked = program("--headless --data-dir " + data + " --script " + ask);
    EXPECT_EQ(asked.status, 0) << asked.output;
    // An empty name is refused as a usage error, status 2, and not taken as a start without a
    // name, which would show the question that this scenario expects and give 0.
    EXPECT_EQ(program("--headless --profile '' --script " + ask).status, 2);
}

// A usage error is one line naming what was wrong, then where the options are: two lines.
void expectUsageError(const ProgramRun& run, const std::string& named, const std::string& what) {
    // Shared by the option errors and the frame size errors. what is the argument that was tried
    // and appears in the failure messages alone, while named is the text the output has to
    // contain.
    EXPECT_EQ(run.status, 2) << what << ": " << run.output;
    EXPECT_EQ(run.output.rfind("nurvelo: ", 0), 0u) << what << ": " << run.output;
    EXPECT_NE(run.output.find(named), std::string::npos) << what << ": " << run.output;
    // Counts line ends, so both lines must be finished by one and nothing else may be printed, not
    // even a log line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << what << ": " << run.output;
    // The leading line break pins the hint to the start of the second line.
    EXPECT_NE(run.output.find("\nTry 'nurvelo --help'"), std::string::npos) << what << ": " << run.output;
}

TEST_F(ProgramTest, CommandLineErrorsAndHelp) {
    // The player's options first, the testing ones after their own heading.
    const ProgramRun help = program("--help");
    EXPECT_EQ(help.status, 0);
    // The place of the heading divides the help text in two; both loops below compare option
    // positions with it.
    const size_t testing = help.output.find("\nTesting:\n");
    ASSERT_NE(testing, std::string::npos) << help.output;
    // A missing option needs no check of its own here: find returns npos, the largest value, which
    // is not less than testing.
    for (const char* player : {"--size WxH", "--fullscreen", "--data-dir DIR", "--version", "--help"})
        EXPECT_LT(help.output.find(player), testing) << player;
    for (const char* tester : {"--headless", "--assets DIR", "--seed N", "--script FILE", "--skip-splash",
                               "--start-scene NAME", "--monkey N", "--monkey-out", "--monkey-visited", "--log", "--mute"}) {
        const size_t at = help.output.find(tester);
        // Needed on its own, since for a missing option npos is greater than testing and the check
        // below would pass.
        EXPECT_NE(at, std::string::npos) << tester;
        EXPECT_GT(at, testing) << tester;
    }
    // The bad arguments and the text that must come back. An option's value is repeated in the
    // message as it was typed. 10x10 has the right form and is still refused, with the same words
    // as big, which has not.
    const struct {
        const char* args;
        const char* named;  // what the one line has to name
    } bad[] = {
        {"--frobnicate", "unknown option --frobnicate"},
        {"-x", "unknown option -x"},
        {"--size 10x10", "--size takes WxH in pixels, got 10x10"},
        {"--size big", "--size takes WxH in pixels, got big"},
        {"--seed -3", "--seed takes a whole number, got -3"},
        {"--script", "--script needs a value"},
        {"--monkey 0", "--monkey takes a number of events above 0, got 0"},
        {"--monkey many", "--monkey takes a number of events above 0, got many"},
    };
    for (const auto& c : bad) expectUsageError(program(std::string("--headless ") + c.args), c.named, c.args);
    // A scenario that is no file: refused at once, never run as an empty script or as no script.
    for (const std::string& script : {std::string("\"\""), dir_.string()}) {
        // The two values are an empty argument, whose quotes are there for the shell, and the path
        // of a folder. The time limit covers a run that starts regardless with nothing to end it.
        const ProgramRun run = runCommand("timeout 60 " + std::string(NURVELO_PROGRAM) + " --headless --script " + script);
        EXPECT_EQ(run.status, 2) << script << ": " << run.output;
        EXPECT_NE(run.output.find("--script takes a scenario file"), std::string::npos) << script << ": " << run.output;
    }
    // Serves two purposes below: it is a valid scenario, so the runs are not refused for their
    // script, and it is a path that exists without being a folder.
    const std::string notAFolder = writeScenario("plain.txt", "wait 1\n");
    // Frames the headless renderer cannot draw.
    for (const char* size : {"12000x12000", "8193x64", "64x16384"}) {
        // The first size is too large both ways, the other two on one side each: 8193 wide, then
        // 16384 tall. A check of the width alone or of the height alone would let one of them
        // through.
        const ProgramRun run =
            program(std::string("--headless --size ") + size + " --script " + notAFolder);
        expectUsageError(run, "larger than the renderer can draw", size);
    }
    // A path that does not exist and one that is a plain file have to be refused in the same
    // words.
    for (const std::string& assets : {(dir_ / "absent").string(), notAFolder}) {
        const ProgramRun run = program("--headless --assets " + assets + " --script " + notAFolder);
        EXPECT_EQ(run.status, 2) << assets << ": " << run.output;
        EXPECT_NE(run.output.find("--assets takes a folder, got " + assets), std::string::npos) << run.output;
    }
    const ProgramRun missing = program("--headless --script " + (dir_ / "absent.txt").string());
    // A scenario path that names nothing gives status 1, unlike the empty name and the folder
    // above, which are usage errors and give 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read the scenario"), std::string::npos) << missing.output;
}

// The shot follows the frame asked for and not the 768 by 1280 design. 1080 by 1920 is also a
// narrower shape than the design, so this is more than a plain enlargement.
TEST_F(ProgramTest, OtherFrameSizesShotAtThatSize) {
    const fs::path shot = dir_ / "wide.png";
    const std::string script = writeScenario("size.txt", "wait 0.5\nshot " + shot.string() + "\n");
    ASSERT_EQ(program("--headless --size 1080x1920 --script " + script).status, 0);
    const Picture picture = loadPicture(shot);
    ASSERT_TRUE(picture.surface);
    EXPECT_EQ(picture.width(), 1080);
    EXPECT_EQ(picture.height(), 1920);
}

// Under Xvfb GL draws on the CPU, so the window draws with the software renderer as headless
// runs do; GL asked for by name draws the same picture.
TEST_F(ProgramTest, WindowedUnderXvfbDrawsWhatHeadlessDraws) {
    // Skips where there is no X server to start, so a machine without one does not report a
    // failure that says nothing about the program.
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path headless = dir_ / "headless.png";
    // The maker's logo holds still from 1 s to 3 s of the splash.
    const std::string a = writeScenario("a.txt", "wait 2\nshot " + headless.string() + "\n");
    // The headless picture is made once and serves as the reference for each case below; the
    // window has to use the same 480x800 for the pixels to line up.
    ProgramRun run = program("--headless --size 480x800 --mute --script " + a);
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture ph = loadPicture(headless);
    ASSERT_TRUE(ph.surface);
    // Filtering and rounding differ slightly between GL and the software renderer, nothing more;
    // the software renderer draws the very same pixels in a window.
    const struct {
        const char* driver;  // SDL_RENDER_DRIVER, or "" for the window's own choice
        bool software;
        // The limits are inclusive, so 0 and 0 ask for red, green and blue to be identical in
        // every pixel. The GL case may differ by 3 levels of 255 on average, with one pixel in a
        // hundred beyond the threshold.
        double meanDiff, farShare;  // the most allowed
    } cases[] = {{"", true, 0, 0}, {"opengl", false, 3.0, 0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("driver \"") + c.driver + "\"");
        const fs::path windowed = dir_ / (std::string("windowed-") + c.driver + ".png");
        const std::string b = writeScenario("b.txt", "wait 2\nshot " + windowed.string() + "\n");
        // An empty name sets no variable at all, which leaves the choice to the program. The
        // trailing space keeps the assignment apart from the program's path in the shell command.
        const std::string driver = *c.driver ? std::string("SDL_RENDER_DRIVER=") + c.driver + " " : "";
        // The system's GL driver is unloaded before a sanitizer build's leak check runs, so its
        // allocations cannot be told apart from ours by name: leaks are checked headless only.
        const e2e::XServer x("1024x1024x24");
        ASSERT_TRUE(x.running()) << x.error();
        // The assignments stand before the program in the command, so they hold for that one
        // process. --log is needed because the next check looks for a message in the output.
        run = runCommand(x.environment() + "ASAN_OPTIONS=detect_leaks=0 " + driver + NURVELO_PROGRAM + " --size 480x800 --mute --log --script " + b);
        ASSERT_EQ(run.status, 0) << run.output;
        // Tests both ways: the message must appear when software drawing is expected and must be
        // absent when GL was asked for. Without it, a GL case that fell back to software would
        // pass with a perfect match.
        EXPECT_EQ(run.output.find("drawing in software") != std::string::npos, c.software) << run.output;
        const Picture pw = loadPicture(windowed);
        ASSERT_TRUE(pw.surface);
        // The comparison reads both pictures by the size of the first, so equal sizes have to be
        // settled before it runs.
        ASSERT_EQ(ph.width(), pw.width());
        ASSERT_EQ(ph.height(), pw.height());
        double mean = 0, far = 0;
        comparePictures(ph, pw, mean, far, 48);
        EXPECT_LE(mean, c.meanDiff);
        EXPECT_LE(far, c.farShare);
    }
}

// Starts a second test binary inside the X server and reads that binary's own report, since the
// eraser has to be tried against a real window drawn by GL.
TEST_F(ProgramTest, TheEraserClearsInAWindowToo) {
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    // GL by name: under Xvfb the window would otherwise draw in software.
    const e2e::XServer x("640x640x24");
    ASSERT_TRUE(x.running()) << x.error();
    // The video driver is named as well, so SDL cannot pick another one in which no X window would
    // exist.
    const ProgramRun run = runCommand(x.environment() + "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl " +
                                      NURVELO_SCENE_TESTS +
                                      " --gtest_filter=WindowedEraser.*");
    EXPECT_EQ(run.status, 0) << run.output;
    // The exit status is not enough: GoogleTest also returns 0 when its tests were skipped. The
    // report must say that one test passed, and the next check rules out a skip.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SKIPPED"), std::string::npos) << run.output;
}

// A practice round played from a scenario: the host's resume callback after a game over,
// then a right answer whose keys the next run reads.
TEST_F(ProgramTest, HostCallbacksReachThePracticeQuestionFromAScenario) {
    const fs::path data = dir_ / "device";
    fs::create_directories(data);
    // The player starts with nyawa at 1, so a single wrong answer, Enam waktu, brings the game
    // over. The callback must take that panel away and leave the same question open, since the
    // right answer, Lima waktu, is tapped next. That answer marks level 0_0 as done and opens 0_1,
    // and the second question follows.
    const std::string play = writeScenario("play.txt",
                                           "set-store nyawa int 1\n"
                                           "wait 8.2\n"
                                           "tap-node mainmenu/btn_mulai.png\n"
                                           "wait 2.5\n"
                                           "tap-text \"Shalat\"\n"
                                           "wait 2.5\n"
                                           "tap-node level-1\n"
                                           "wait 3\n"
                                           "expect-scene Bermain\n"
                                           "tap-text \"Enam waktu\"\n"
                                           "wait 2.5\n"
                                           "expect-text \"Game Over\"\n"
                                           "host-callback callResumeGame\n"
                                           "wait 1.2\n"
                                           "expect-no-text \"Game Over\"\n"
                                           "tap-text \"Lima waktu\"\n"
                                           "expect-store done0_0 true\n"
                                           "expect-store opened0_1 true\n"
                                           "wait 2\n"
                                           "expect-text \"Soal 2 dari 50\"\n");
    const ProgramRun run = program("--headless --data-dir " + data.string() + " --script " + play);
    EXPECT_EQ(run.status, 0) << run.output;
    // Read by a new process from the same folder, so it tests what reached the disk. nyawa is 5
    // here although the script set it to 1 and lost a round, which shows that the resume refilled
    // it.
    const std::string after = writeScenario("after.txt", "expect-store done0_0 true\nexpect-store nyawa 5\n");
    EXPECT_EQ(program("--headless --data-dir " + data.string() + " --script " + after).status, 0);

    const std::string unknown = writeScenario("unknown.txt", "wait 0.1\nhost-callback callNothing\n");
    const ProgramRun refused = program("--headless --script " + unknown);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("line 2: unknown host callback"), std::string::npos) << refused.output;
}

// The helps driven from the host: a granted help is paid from the count and applied, a
// watched video adds five and thanks the player in the panel, and the count lives on.
TEST_F(ProgramTest, TheHostGrantsHelpsAndVideoRewardsFromAScenario) {
    // The folder gets two plists and no pictures: a question bank of its own, so the answers on
    // the screen are known and do not depend on the game's questions.
    const fs::path assets = dir_ / "bank";
    // Creates the parent folder too, which the first plist needs in order to be written.
    fs::create_directories(assets / "soal");
    // The catalogue of subjects, with a single entry. Its soal value is a path inside the assets
    // folder and has to match the second file; its name, Latihan, is the label the script taps.
    std::ofstream(assets / "datasoal.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><dict>"
           "<key>soal</key><string>soal/bantuan.plist</string><key>nama_mapel</key>"
           "<string>Latihan</string><key>icon</key><string>mapel/icon_shalat.png</string>"
           "<key>suara</key><string>sound/mapel/shalat.mp3</string></dict></array></plist>";
    // One question with the right answer apart from the three wrong ones, so a help that takes a
    // wrong answer away has some to choose from.
    std::ofstream(assets / "soal" / "bantuan.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><dict>"
           "<key>pertanyaan</key><string>Berapa rakaat shalat Subuh?</string>"
           "<key>jawaban_benar</key><string>Dua</string><key>jawaban</key><array>"
           "<dict><key>teks</key><string>Tiga</string></dict>"
           "<dict><key>teks</key><string>Empat</string></dict>"
           "<dict><key>teks</key><string>Satu</string></dict></array></dict></array></plist>";
    const fs::path data = dir_ / "device";
    fs::create_directories(data);
    // The first offer of help is declined and the second is granted, and the count must then be 19
    // both in the store and on the screen. The video reward adds 5, so 24 follows. The failed
    // callback comes after that and must leave 24 as it is. help-close is tapped twice in a row,
    // so a second tap during closing has to do no harm.
    const std::string play = writeScenario("helps.txt",
                                           "wait 8.2\n"
                                           "tap-node mainmenu/btn_mulai.png\n"
                                           "wait 2.5\n"
                                           "tap-text \"Latihan\"\n"
                                           "wait 2.5\n"
                                           "tap-node level-1\n"
                                           "wait 3\n"
                                           "expect-scene Bermain\n"
                                           "tap-node hint2\n"
                                           "wait 0.6\n"
                                           "tap-text \"Tidak\"\n"
                                           "wait 0.6\n"
                                           "tap-node hint2\n"
                                           "wait 0.6\n"
                                           "host-callback callHintBox\n"
                                           "wait 0.7\n"
                                           "expect-log \"After Call Hint Box\"\n"
                                           "expect-no-text \"Hilang 1 Jawaban\"\n"
                                           "expect-store hint 19\n"
                                           "expect-text \"19\"\n"
                                           "tap-node hint4\n"
                                           "wait 0.6\n"
                                           "expect-text \"Dapatkan Tambahan Bantuan\"\n"
                                           "host-callback callAddHintAmount\n"
                                           "wait 0.1\n"
                                           "expect-text \"x 5\"\n"
                                           "expect-store hint 24\n"
                                           "host-callback callFailedDialogHint\n"
                                           "wait 0.1\n"
                                           "expect-store hint 24\n"
                                           "tap-node help-close\n"
                                           "tap-node help-close\n"
                                           "wait 0.6\n"
                                           "expect-no-text \"Dapatkan Tambahan Bantuan\"\n");
    // Both runs share these arguments, the bank and the data folder alike, so the second run
    // differs in its script alone.
    const std::string args = "--headless --seed 5 --assets " + assets.string() + " --data-dir " + data.string();
    const ProgramRun run = program(args + " --script " + play);
    EXPECT_EQ(run.status, 0) << run.output;
    // The count after 19 + 5, read by a new process from what the first one stored.
    const std::string after = writeScenario("helps-after.txt", "expect-store hint 24\n");
    EXPECT_EQ(program(args + " --script " + after).status, 0);
}

// The tools of a practice question from a scenario: the calculator, strokes in two colours,
// the eraser over part of them, and the share; a window under Xvfb draws the same sheet as a
// headless run, so its eraser clears there too (on GL, asked for by name: under Xvfb the window
// would otherwise draw in software). A window waits in real time, and a busy
// machine draws its frames slowly, so the waits are long (and alike in both runs).
TEST_F(ProgramTest, TheToolsPanelWorksAndDrawsAlikeInAWindow) {
    // Writes the same steps for both runs, with the file name and the picture path as the
    // differences. slow is the length of a wait in seconds, and the opening wait is three times
    // that: 12 s when slow is 4.
    const auto script = [&](const std::string& name, const fs::path& shot, int slow) {
        const std::string wait = "wait " + std::to_string(slow) + "\n";
        // The calculator keys are nodes named by their signs, and 7 x 6 must show both the sum and
        // 42. The strokes are laid out so that the eraser, drawn straight down x = 380 from 250 to
        // 750, crosses both: the first at y = 300, the second, running from 100,500 to 650,700, at
        // about y = 602. The shot comes before the share, so it shows the sheet as drawn.
        return writeScenario(name,
                             "wait " + std::to_string(3 * slow) + "\n"
                             "expect-scene Bermain\n"
                             "tap-node alat\n" + wait +
                             "expect-log \"tools: the panel is open\"\n"
                             "tap-node 7\ntap-node x\ntap-node 6\ntap-node =\n"
                             "expect-text \"42\"\n"
                             "expect-text \"7x6\"\n"
                             "tap-node alat-coretan\n"
                             "drag 100 300 650 300 0.3\n"
                             "tap-node coretan-pilih-warna\n" + wait +
                             "tap-node coretan-warna-1\n" + wait +
                             "drag 100 500 650 700 0.3\n"
                             "tap-node bermain/b_penghapus.png\n"
                             "drag 380 250 380 750 0.3\n"
                             "shot " + shot.string() + "\n"
                             "tap-node bagikan\n" + wait +
                             "expect-log \"Capture screen success.\"\n");
    };
    // Begins with a space and ends after --script, ready for the path to be joined on.
    const std::string first = " --skip-splash --start-scene Bermain --mute --script ";
    // A desktop that names its pictures folder: a scenario, headless or in a window, keeps the
    // shared picture in its own data folder instead.
    const fs::path home = dir_ / "home";
    fs::create_directories(home / ".config");
    // $HOME stays as written in the file; it is for whoever reads user-dirs.dirs to expand, as
    // that format provides.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n";
    // Sets up two ways to name a pictures folder, the config file and the variable. An empty
    // XDG_CONFIG_HOME counts as unset under the XDG rules, so a setting from the machine running
    // the test cannot lead away from the .config folder written above.
    const std::string desktop = "HOME=" + home.string() + " XDG_CONFIG_HOME= XDG_PICTURES_DIR=" +
                                (dir_ / "pictures").string() + " ";
    // Called after each run: the shared picture must lie in that run's data folder, and none of
    // the three places the desktop could have led to may exist. The test creates none of them
    // itself, so finding one means the program did.
    const auto keptInside = [&](const fs::path& data) {
        EXPECT_TRUE(fs::is_directory(data / "pictures") && !fs::is_empty(data / "pictures"));
        EXPECT_FALSE(fs::exists(home / "Gambar"));
        EXPECT_FALSE(fs::exists(home / "Pictures"));
        EXPECT_FALSE(fs::exists(dir_ / "pictures"));
    };
    const fs::path headless = dir_ / "tools-headless.png";
    ProgramRun run = runCommand(desktop + NURVELO_PROGRAM + " --headless --data-dir " + (dir_ / "h").string() + first +
                                script("h.txt", headless, 4));
    ASSERT_EQ(run.status, 0) << run.output;
    keptInside(dir_ / "h");
    // Placed after the headless half, so those checks still run on a machine without Xvfb.
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path windowed = dir_ / "tools-windowed.png";
    // The screen is larger than the 768 by 1280 window, so the whole window fits on it.
    const e2e::XServer x("1024x1400x24");
    ASSERT_TRUE(x.running()) << x.error();
    // The size is spelled out to match the default frame that the headless run used, and the data
    // folder is a separate one, so keptInside cannot find the first run's picture in its place.
    run = runCommand(x.environment() + "ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=opengl " + desktop +
                     NURVELO_PROGRAM + " --size 768x1280 --data-dir " + (dir_ / "w").string() + first +
                     script("w.txt", windowed, 4));
    ASSERT_EQ(run.status, 0) << run.output;
    keptInside(dir_ / "w");
    const Picture ph = loadPicture(headless), pw = loadPicture(windowed);
    ASSERT_TRUE(ph.surface && pw.surface);
    ASSERT_EQ(ph.width(), pw.width());
    ASSERT_EQ(ph.height(), pw.height());
    double mean = 0, far = 0;
    comparePictures(ph, pw, mean, far, 48);
    // GL and the software renderer filter differently, so the sheets may differ slightly. Strokes
    // left standing in one of them would show up as pixels far apart, which the share below limits
    // to under one in a hundred.
    EXPECT_LT(mean, 3.0);
    EXPECT_LT(far, 0.01);
}

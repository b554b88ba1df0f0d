// The remembered window: what a file in the data folder may hold, what is refused (and then
// ignored with a log line), and writing it back.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "host/desktop/WindowState.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WindowState, ReadsWhatWasWrittenAndRefusesWhatCannotOpen) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<WindowState> state;
    };
    const Case cases[] = {
        {"written by the game", "# comment\nwidth=600\nheight=900\nfullscreen=1\n", WindowState{600, 900, true}},
        {"fullscreen left out", "height=900\nwidth=600\n", WindowState{600, 900, false}},
        {"saved on another system", "width=600\r\nheight=900\r\nfullscreen=0\r\n", WindowState{600, 900, false}},
        {"a later version's key", "width=600\nheight=900\nmonitor=2\n", WindowState{600, 900, false}},
        {"the smallest window", "width=64\nheight=64\n", WindowState{64, 64, false}},
        {"empty", "", std::nullopt},
        {"height missing", "width=600\n", std::nullopt},
        {"not a number", "width=wide\nheight=900\n", std::nullopt},
        {"number with a tail", "width=600px\nheight=900\n", std::nullopt},
        {"too small", "width=10\nheight=900\n", std::nullopt},
        {"too large", "width=600\nheight=99999999999\n", std::nullopt},
        {"negative", "width=-600\nheight=900\n", std::nullopt},
        {"fullscreen neither 0 nor 1", "width=600\nheight=900\nfullscreen=yes\n", std::nullopt},
        {"not key=value", "width 600\nheight=900\n", std::nullopt},
        {"binary junk", "\x89PNG\r\n\x1a\n\0\0", std::nullopt},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "window.ini";
        std::ofstream(path, std::ios::binary) << c.text;
        engine::Log::clear();
        EXPECT_EQ(readWindowState(path), c.state);
        // A file that cannot be used says so, naming itself.
        EXPECT_EQ(engine::Log::contains("ignoring the remembered window in " + path), !c.state.has_value());
    }
    engine::Log::clear();
    EXPECT_EQ(readWindowState(dir / "absent.ini"), std::nullopt);
    EXPECT_TRUE(engine::Log::lines().empty());  // the first run has nothing to say
}

TEST(WindowState, WritesAFileItReadsBack) {
    test_support::TempDir dir;
    const std::string path = windowStateFile(dir.path());
    EXPECT_EQ(path, dir / "window.ini");
    EXPECT_EQ(windowStateFile("/data/device"), "/data/device/window.ini");
    for (const WindowState state : {WindowState{1280, 720, true}, WindowState{480, 800, false}}) {
        ASSERT_TRUE(writeWindowState(path, state));
        EXPECT_EQ(readWindowState(path), state);
    }
    // A folder that is a plain file cannot take it: false, and a line saying so.
    std::ofstream(dir / "plain") << "x";
    engine::Log::clear();
    EXPECT_FALSE(writeWindowState(dir / "plain/window.ini", {480, 800, false}));
    EXPECT_TRUE(engine::Log::contains("not remembered"));
    engine::Log::clear();
}

}  // namespace

// A monkey run's replay, played by the program with no monkey (and drawing every frame it
// shows, which the monkey does not), ends where the run ended: on the same screen with the
// same stored keys, which the replay's last lines expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

struct Replay {
    std::string command;  // from the header
    std::vector<std::string> lines;
};

Replay readReplay(const std::string& path) {
    Replay replay;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string header = "# Replay: ";
        if (line.starts_with(header)) replay.command = line.substr(header.size());
        else if (!line.empty() && line[0] != '#') replay.lines.push_back(line);
    }
    return replay;
}

// The most fingers down at once.
size_t mostFingers(const std::vector<std::string>& lines) {
    std::set<std::string> down;
    size_t most = 0;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string verb, x, y, finger = "1";
        words >> verb >> x >> y >> finger;
        if (verb == "touch-down") down.insert(finger);
        if (verb == "touch-up") down.erase(finger);
        most = std::max(most, down.size());
    }
    return most;
}

size_t countStarting(const std::vector<std::string>& lines, const std::string& verb) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(verb + " "); }));
}

struct Seed {
    uint32_t seed;
    long events;
};
void PrintTo(const Seed& s, std::ostream* out) { *out << "seed " << s.seed << ", " << s.events << " events"; }

class MonkeyReplay : public ::testing::TestWithParam<Seed> {};

// Seeds whose runs drag, resize the frame and hold two fingers down at once.
TEST_P(MonkeyReplay, EndsOnTheScreenAndStoreTheRunEndedOn) {
    const Seed s = GetParam();
    test_support::TempDir dir;
    const std::string path = dir / "replay.txt";
    const ProgramRun run = runCommand(std::string(NURVELO_PROGRAM) + " --headless --monkey " + std::to_string(s.events) +
                                      " --seed " + std::to_string(s.seed) + " --monkey-out " + path);
    ASSERT_EQ(run.status, 0) << run.output;

    const Replay replay = readReplay(path);
    ASSERT_FALSE(replay.command.empty());
    EXPECT_GE(countStarting(replay.lines, "drag"), 5u);
    EXPECT_GE(countStarting(replay.lines, "resize"), 2u);
    EXPECT_GE(mostFingers(replay.lines), 2u);
    ASSERT_GE(countStarting(replay.lines, "expect-store"), 3u);
    ASSERT_TRUE(replay.lines.back().starts_with("expect-store ")) << replay.lines.back();
    // Keys holding the day they were written are left out, so the replay holds on another day.
    for (const std::string& line : replay.lines)
        for (const char* dated : {"expect-store \"latestplay_", "expect-store \"tanggal_ujian", "expect-store \"riwayat_tryout"})
            EXPECT_FALSE(line.starts_with(dated)) << line;

    const ProgramRun again = runCommand(replay.command);
    EXPECT_EQ(again.status, 0) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyReplay, ::testing::Values(Seed{27, 3000}, Seed{35, 3000}, Seed{41, 3000}),
                         [](const ::testing::TestParamInfo<Seed>& p) { return "seed_" + std::to_string(p.param.seed); });

}  // namespace

// A monkey run's replay, played by the program with no monkey (and drawing every frame it
// shows, which the monkey does not), ends where the run ended: on the same screen with the
// same stored keys, which the replay's last lines expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <future>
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

// What one seed's run held, and whether its replay ended where the run did.
struct SeedRun {
    uint32_t seed = 0;
    size_t drags = 0, resizes = 0, fingers = 0, storeChecks = 0;
};

SeedRun runAndReplay(uint32_t seed, long events) {
    SeedRun r{seed};
    test_support::TempDir dir;
    const std::string path = dir / "replay.txt";
    const ProgramRun run = runCommand(std::string(NURVELO_PROGRAM) + " --headless --monkey " + std::to_string(events) +
                                      " --seed " + std::to_string(seed) + " --monkey-out " + path);
    EXPECT_EQ(run.status, 0) << "seed " << seed << "\n" << run.output;

    const Replay replay = readReplay(path);
    EXPECT_FALSE(replay.command.empty()) << "seed " << seed;
    if (replay.command.empty() || replay.lines.empty()) return r;
    r.drags = countStarting(replay.lines, "drag");
    r.resizes = countStarting(replay.lines, "resize");
    r.fingers = mostFingers(replay.lines);
    r.storeChecks = countStarting(replay.lines, "expect-store");
    // It ends on what the run ended on: its screen, then each stored key (a run that reset the
    // data may end with none).
    const std::string& last = replay.lines.back();
    EXPECT_TRUE(last.starts_with("expect-store ") || last.starts_with("expect-scene ")) << "seed " << seed << ": " << last;
    // Keys holding the day they were written are left out, so the replay holds on another day.
    for (const std::string& line : replay.lines)
        for (const char* dated : {"expect-store \"latestplay_", "expect-store \"tanggal_ujian", "expect-store \"riwayat_tryout"})
            EXPECT_FALSE(line.starts_with(dated)) << "seed " << seed << ": " << line;

    const ProgramRun again = runCommand(replay.command);
    EXPECT_EQ(again.status, 0) << "seed " << seed << "\n" << again.output;
    return r;
}

// Each seed's replay ends on the run's screen and store. Together the runs drag, resize the
// frame and hold two fingers down at once, so the replay is shown to carry each of those. (Which
// seed does what shifts whenever the screens or the bank change; the set as a whole keeps it.)
TEST(MonkeyReplay, EachRunsReplayEndsOnTheScreenAndStoreTheRunEndedOn) {
    constexpr long kEvents = 3000;
    std::vector<std::future<SeedRun>> runs;
    for (const uint32_t seed : {27u, 35u, 41u, 43u})
        runs.push_back(std::async(std::launch::async, runAndReplay, seed, kEvents));
    SeedRun all;
    for (auto& f : runs) {
        const SeedRun r = f.get();
        all.drags += r.drags;
        all.resizes += r.resizes;
        all.fingers = std::max(all.fingers, r.fingers);
        all.storeChecks += r.storeChecks;
    }
    EXPECT_GE(all.drags, 5u);
    EXPECT_GE(all.resizes, 2u);
    EXPECT_GE(all.fingers, 2u);
    EXPECT_GE(all.storeChecks, 3u);
}

}  // namespace

#pragma once
// A random exerciser: sends a stream of random player input to whatever the harness runs and
// stops at the first fault it sees (a new warning line, background work that never finished,
// a screen that shows enabled buttons but no longer reacts, or no progress at all for a while).
// Every event is written to the replay scenario and flushed before it is carried out, and it is
// carried out through the scenario runner from that very line, so the replay does exactly what
// the monkey did, even when the process dies in the middle of it.
//
// The monkey draws from its own generator, never from the engine's: a replay has no monkey,
// and the game must see the same draws in both.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"

namespace engine::testing {

struct MonkeyOptions {
    uint32_t seed = 0;
    int segment = 0;  // which start of the game this is; with the seed it seeds the monkey
    long events = 1000;
    std::string replayPath;     // "" writes no replay
    std::string replayCommand;  // how the replay is run, for its header
    // Stored keys, by the start of their names, whose values carry the day they were written:
    // the replay's ending leaves them unchecked, so a replay on another day still holds.
    std::vector<std::string> datedKeys;
    long stuckEvents = 500;
    double hangSeconds = 10;
};

struct MonkeyReport {
    enum class End { Finished, GameEnded, Fault };
    End end = End::Finished;
    std::string fault;  // one line naming the fault, the seed and the replay
    long eventsSent = 0;
    std::map<std::string, long> visited;  // screen class -> events sent while it ran
};

class Monkey {
public:
    // The exit status of a process that has printed its own fault line (the watchdog's too).
    static constexpr int kFaultStatus = 3;

    Monkey(Harness& harness, MonkeyOptions options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    MonkeyReport run();

private:
    // What one walk of the drawn tree found.
    struct Target {
        Transform world;
        Size size;
    };
    struct Scan {
        std::vector<Target> targets;  // drawn things that take touches
        bool enabledButtons = false;
        uint64_t signature = 0;
        uint64_t screen = 0;  // the running screen's class
    };
    uint64_t boredOf_ = 0;     // the screen the events below were sent on
    long eventsOnScreen_ = 0;  // events sent on it in a row
    struct HeldKey {
        std::string name;
        long releaseAt;
    };
    struct Finger {
        int id;
        Vec2 at;
        int movesLeft;
    };

    Scan scan() const;
    std::string nextEvent(const Scan& scan);
    std::string tapEvent(const Scan& scan);
    std::string dragEvent(const Scan& scan);
    std::string fingerEvent(const Scan& scan);
    std::string holdKeyEvent();
    std::string typeEvent();
    std::string resizeEvent();
    std::string waitEvent();
    std::string idleEvent();
    std::string randomText();
    Vec2 randomPoint();
    Vec2 pointNear(const Scan& scan);
    Vec2 toScreen(Vec2 world) const;
    bool chance(double p);
    int between(int lo, int hi);
    double betweenReal(double lo, double hi);

    // Writes and carries out one line; "" or why the runner refused it.
    std::string send(const std::string& line);
    std::string faultLine(const std::string& what) const;
    // After an event: "" or the fault it showed.
    std::string checkFaults(const std::string& refused, const Scan& after);
    void writeHeader();
    void writeEnding();
    void startWatchdog();
    void stopWatchdog();

    Harness& harness_;
    MonkeyOptions options_;
    ScenarioRunner runner_;
    std::mt19937 random_;
    std::ofstream replay_;
    long event_ = 0;

    std::vector<HeldKey> heldKeys_;
    std::vector<Finger> fingers_;
    long foregroundAt_ = -1;  // in the background until this event

    size_t warningsSeen_ = 0;
    const void* lastScene_ = nullptr;
    std::unordered_map<uint64_t, int> taps_;  // screen and target -> taps
    uint64_t lastSignature_ = 0;  // the drawn tree after the last event with no finger down
    long quietEvents_ = 0;

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::chrono::steady_clock::time_point lastProgress_;
    std::string currentLine_;
};

}  // namespace engine::testing

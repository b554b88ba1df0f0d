#pragma once
// Runs a parsed scenario on a harness, one command after another, and stops at the first
// expectation that does not hold, naming its line.
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/testing/Scenario.h"
#include "engine/testing/ScenarioVerbs.h"

namespace engine::testing {

struct ScenarioOutcome {
    bool ok = true;
    std::string message;  // "line N: why: the line" when not ok
    bool quit = false;    // a quit line ended the run early
};

class ScenarioRunner {
public:
    using HostCallbackHandler = testing::HostCallbackHandler;  // see ScenarioVerbs.h

    explicit ScenarioRunner(Harness& harness) : harness_(harness) {}

    void setHostCallbackHandler(HostCallbackHandler handler) { hostCallback_ = std::move(handler); }

    ScenarioOutcome run(const std::string& text);
    ScenarioOutcome runFile(const std::string& path);

    // The same, a step at a time: start() or startFile() parses, each step() carries out a
    // line and returns false once the run is over; outcome() says how it ended. A caller that
    // must return between steps (a page, which gets its network answers only then) turns
    // waiting off: a line that waits for the network then runs one frame a step, not blocking.
    void setBlockingWaits(bool on) { blockingWaits_ = on; }
    bool start(const std::string& text);
    bool startFile(const std::string& path);
    bool step();
    const ScenarioOutcome& outcome() const { return outcome_; }

private:
    // Carries out one command; returns "" or why it failed.
    std::string execute(const ScenarioCommand& command, bool& quit, bool& again);
    bool finish(ScenarioOutcome outcome);

    Harness& harness_;
    HostCallbackHandler hostCallback_;
    std::vector<ScenarioCommand> commands_;
    size_t next_ = 0;
    bool running_ = false;
    bool blockingWaits_ = true;
    ScenarioOutcome outcome_;
};

}  // namespace engine::testing

#pragma once
// Runs a parsed scenario on a harness, one command after another, and stops at the first
// expectation that does not hold, naming its line.
#include <functional>
#include <string>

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

private:
    // Carries out one command; returns "" or why it failed.
    std::string execute(const ScenarioCommand& command, bool& quit);

    Harness& harness_;
    HostCallbackHandler hostCallback_;
};

}  // namespace engine::testing

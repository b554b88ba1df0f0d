#pragma once
// Runs a parsed scenario on a harness, one command after another, and stops at the first
// expectation that does not hold, naming its line.
#include <functional>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/testing/Scenario.h"

namespace engine::testing {

struct ScenarioOutcome {
    bool ok = true;
    std::string message;  // "line N: why: the line" when not ok
    bool quit = false;    // a quit line ended the run early
};

class ScenarioRunner {
public:
    // What `host-callback NAME [ARG]` does: the engine knows no host, so the program that runs
    // the game says how a named callback is fired. Returns "" or why it could not be.
    using HostCallbackHandler = std::function<std::string(const std::string& name, const std::string& arg)>;

    explicit ScenarioRunner(Harness& harness) : harness_(harness) {}

    void setHostCallbackHandler(HostCallbackHandler handler) { hostCallback_ = std::move(handler); }

    ScenarioOutcome run(const std::string& text);
    ScenarioOutcome runFile(const std::string& path);

private:
    // Carries out one command; returns "" or why it failed.
    std::string execute(const ScenarioCommand& command, bool& quit);
    std::string expectStore(const std::string& key, const std::string& value);
    std::string setStore(const std::string& key, const std::string& type, const std::string& value);

    Harness& harness_;
    HostCallbackHandler hostCallback_;
};

}  // namespace engine::testing

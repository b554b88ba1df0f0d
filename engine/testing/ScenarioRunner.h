#pragma once
// Runs a parsed scenario on a harness, one command after another, and stops at the first
// expectation that does not hold, naming its line.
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
    explicit ScenarioRunner(Harness& harness) : harness_(harness) {}

    ScenarioOutcome run(const std::string& text);
    ScenarioOutcome runFile(const std::string& path);

private:
    // Carries out one command; returns "" or why it failed.
    std::string execute(const ScenarioCommand& command, bool& quit);
    std::string expectStore(const std::string& key, const std::string& value);
    std::string setStore(const std::string& key, const std::string& type, const std::string& value);

    Harness& harness_;
};

}  // namespace engine::testing

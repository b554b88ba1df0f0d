#pragma once
// Every verb a scenario knows, in one table: how many arguments it takes, whether the game
// must be running for it, and what it does. The parser checks a line's arity here and the
// runner carries the line out from here.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine::testing {

// What `host-callback NAME [ARG]` does: the engine knows no host, so the program that runs the
// game says how a named callback is fired. Returns "" or why it could not be.
using HostCallbackHandler = std::function<std::string(const std::string& name, const std::string& arg)>;

// What a verb works on, and what it tells the runner back.
struct VerbContext {
    Harness& harness;
    const HostCallbackHandler& hostCallback;
    // Whether a line that waits for the outside world (wait-network) may block until it
    // answers; when not, it runs a frame and asks to be run again (`again`).
    bool mayBlock = true;
    bool quit = false;   // the run ends after this line
    bool again = false;  // the line is not done: run it again
};

struct ScenarioVerb {
    std::string_view name;
    size_t minArgs, maxArgs;
    bool needsGame;  // the game is booted first
    // Carries the line out; "" or why it failed.
    std::string (*run)(VerbContext& context, const std::vector<std::string>& args);
};

// The verb called `name`, or null.
const ScenarioVerb* findScenarioVerb(std::string_view name);

}  // namespace engine::testing

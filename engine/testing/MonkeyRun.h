#pragma once
// A whole monkey run of a program: each start of the game runs in a child process of its own,
// so a crash or a sanitizer report is caught and named, and a game that ends itself is started
// again on a fresh device, in a fresh process, exactly as its replay will be. The parent
// tallies the screens reached and checks that every required one was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine::testing {

struct MonkeyRunOptions {
    uint32_t seed = 0;
    long events = 1000;
    std::string replayPath;
    std::string replayCommand;                 // for the replay's header
    std::vector<std::string> datedKeys;        // see MonkeyOptions
    std::vector<std::string> requiredScreens;  // checked in runs of at least requireFrom events
    long requireFrom = 15000;
    // When set, the screens required and those reached are written there ("required NAME" and
    // "reached NAME" lines) instead of being checked, so several seeds can be judged together.
    std::string visitedPath;
};

// A fresh device with the game booting on it; called in the child process.
using DeviceFactory = std::function<std::unique_ptr<Harness>()>;

// The exit status for the program: 0 when no fault showed, 1 otherwise (after one line on
// stderr naming it).
int runMonkey(const MonkeyRunOptions& options, const DeviceFactory& newDevice);

}  // namespace engine::testing

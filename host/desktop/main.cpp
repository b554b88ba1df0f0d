// The desktop program: the game in a window, or headless for scenarios and checks.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScenarioRunner.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/GameBoot.h"
#include "host/desktop/ScenarioCallbacks.h"

namespace {

engine::RuntimeOptions runtimeOptions(const CommandLine& o) {
    engine::RuntimeOptions r;
    r.headless = o.headless;
    r.width = o.width;
    r.height = o.height;
    r.dataDir = o.dataDir;
    r.assetDir = o.assetDir;
    r.seed = o.seed;
    r.log = o.log;
    r.mute = o.mute;
    return r;
}

int runScript(const CommandLine& o) {
    engine::testing::Harness harness(runtimeOptions(o), [&o] { bootGame(o.skipSplash); });
    engine::testing::ScenarioRunner runner(harness);
    runner.setHostCallbackHandler(fireHostCallback);
    const engine::testing::ScenarioOutcome outcome = runner.runFile(o.script);
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: %s\n", o.script.c_str(), outcome.message.c_str());
        return 1;
    }
    return 0;
}

int play(const CommandLine& o) {
    if (o.headless) {
        // Headless without a scenario: a fresh device, run until the game ends itself.
        engine::testing::Harness harness(runtimeOptions(o), [&o] { bootGame(o.skipSplash); });
        if (!harness.boot()) return 1;
        engine::Director::instance().mainLoop();
        return 0;
    }
    if (!engine::Runtime::start(runtimeOptions(o))) {
        std::fprintf(stderr, "nurvelo: the window could not be opened (see --log)\n");
        return 1;
    }
    bootGame(o.skipSplash);
    engine::Director::instance().mainLoop();
    engine::Runtime::stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "nurvelo: %s\n%s", parsed.error.c_str(), commandLineHelp());
        return 2;
    }
    const CommandLine& o = parsed.options;
    if (o.help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    return o.script.empty() ? play(o) : runScript(o);
}

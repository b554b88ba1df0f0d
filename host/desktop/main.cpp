// The desktop program: the game in a window, or headless for scenarios and checks.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MonkeyRun.h"
#include "engine/testing/ScenarioRunner.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/GameBoot.h"
#include "host/desktop/ScenarioCallbacks.h"

namespace {

// The frame asked for is larger than the renderer can draw: a usage error, like a bad --size.
int frameTooLarge(const CommandLine& o, int largest) {
    const std::string error = "--size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                              " is larger than the renderer can draw (" + std::to_string(largest) +
                              " pixels a side at most)";
    std::fputs(usageError(error).c_str(), stderr);
    return 2;
}

// Plays one scenario and returns the exit code: 0 when it passed, 1 when it failed, 2 when the
// renderer refused the frame size. `desk` is declared before the harness, so it outlives the boot
// callback that refers to it.
int runScript(const CommandLine& o) {
    // A windowed scenario on a given data folder plays that device's window too; a fresh
    // folder has none to remember.
    std::optional<DesktopWindow> desk;
    if (!o.headless && !o.dataDir.empty()) desk.emplace(o.dataDir);
    engine::RuntimeOptions options = runtimeOptions(o);
    // Has to come before the harness is built, because that is where the options are handed over.
    if (desk) desk->chooseSize(options.width, options.height);
    engine::testing::Harness harness(options, [&o, &desk] {
        bootGame(o.skipSplash, o.startScene, true, o.profile);
        // With a remembered window, `desk` takes care of fullscreen; otherwise the flag goes
        // straight to the Director, and only when there is a window at all.
        if (desk) desk->dress(o.fullscreen);
        else if (o.fullscreen && !o.headless) engine::Director::instance().setFullscreen(true);
    });
    engine::testing::ScenarioRunner runner(harness);
    runner.setHostCallbackHandler(fireHostCallback);
    const engine::testing::ScenarioOutcome outcome = runner.runFile(o.script);
    // Runs before the outcome is looked at, so a failed scenario gets its window remembered as
    // well.
    if (desk) desk->remember();
    if (!outcome.ok) {
        // A nonzero limit means a frame size was refused, which explains the failure better than
        // the scenario's own message.
        if (const int largest = engine::Window::lastRefusedLargestSide())
            return frameTooLarge(o, largest);
        std::fprintf(stderr, "%s: %s\n", o.script.c_str(), outcome.message.c_str());
        return 1;
    }
    return 0;
}

// A word of a shell command line, quoted when it needs to be.
std::string shellWord(const std::string& word) {
    // An empty word is quoted too, since it would otherwise vanish from the command line.
    if (!word.empty() && word.find_first_of(" \t'\"\\$`*?&;|<>()") == std::string::npos) return word;
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// How the replay of a monkey run is played: the same options, with the scenario instead.
std::string replayCommand(const std::string& program, const CommandLine& o, uint32_t seed, const std::string& replay) {
    // The seed is always written out, because it may have been drawn at random and the replay has
    // to use the same one. The options that belong to the monkey run itself are not carried over.
    std::string command = shellWord(program) + " --headless --seed " + std::to_string(seed);
    // A width of 0 stands for no --size given, so the replay falls back to the default too.
    if (o.width > 0) command += " --size " + std::to_string(o.width) + "x" + std::to_string(o.height);
    if (!o.assetDir.empty()) command += " --assets " + shellWord(o.assetDir);
    if (o.skipSplash) command += " --skip-splash";
    if (!o.startScene.empty()) command += " --start-scene " + shellWord(o.startScene);
    if (o.mute) command += " --mute";
    return command + " --script " + shellWord(replay);
}

int runMonkey(const std::string& program, const CommandLine& o) {
    if (!o.dataDir.empty()) {
        std::fputs(usageError("--monkey plays on fresh devices and takes no --data-dir").c_str(), stderr);
        return 2;
    }
    engine::testing::MonkeyRunOptions m;
    // Drawn once and kept in `m.seed`: the replay file's name, the replay command and the engine
    // options below must all agree on it. Seed 42, for example, gives nurvelo-monkey-42.txt in the
    // temporary folder unless an output path was given.
    m.seed = o.seed ? *o.seed : std::random_device{}();
    m.events = o.monkeyEvents;
    m.replayPath = !o.monkeyOut.empty() ? o.monkeyOut
                                        : (std::filesystem::temp_directory_path() /
                                           ("nurvelo-monkey-" + std::to_string(m.seed) + ".txt"))
                                              .string();
    m.replayCommand = replayCommand(program, o, m.seed, m.replayPath);
    m.visitedPath = o.monkeyVisited;
    m.datedKeys = StoredKeys::datedKeys();
    // Screens not marked reachable are left out, so the run is not required to visit them.
    for (const auto& entry : screen::registeredScreens())
        if (entry.reachable) m.requiredScreens.push_back(entry.name);
    engine::RuntimeOptions options = runtimeOptions(o);
    // Set after runtimeOptions so that they override the command line: a monkey run is headless
    // even without --headless, and uses the seed settled above.
    options.headless = true;
    options.seed = m.seed;
    const bool skipSplash = o.skipSplash;
    const std::string startScene = o.startScene;
    // The factory captures copies, and each call builds a new harness from the same options, so
    // one device's run does not alter the settings of the next.
    return engine::testing::runMonkey(m, [options, skipSplash, startScene] {
        return std::make_unique<engine::testing::Harness>(options,
                                                          [skipSplash, startScene] { bootGame(skipSplash, startScene); });
    });
}

// Plays without a script and returns 0 after the main loop ends, 1 when the start fails, or 2 when
// the window's size was refused.
int play(const CommandLine& o) {
    if (o.headless) {
        // Headless without a scenario: a fresh device, run until the game ends itself.
        engine::testing::Harness harness(runtimeOptions(o), [&o] { bootGame(o.skipSplash, o.startScene, false, o.profile); });
        if (!harness.boot()) return 1;
        engine::Director::instance().mainLoop();
        return 0;
    }
    const DesktopWindow desk(o.dataDir);
    engine::RuntimeOptions options = runtimeOptions(o);
    // The size has to be settled before Runtime::start, which receives the options.
    desk.chooseSize(options.width, options.height);
    if (!engine::Runtime::start(options)) {
        if (const int largest = engine::Window::lastRefusedLargestSide())
            return frameTooLarge(o, largest);
        std::fprintf(stderr, "nurvelo: the window could not be opened (see --log)\n");
        return 1;
    }
    bootGame(o.skipSplash, o.startScene, false, o.profile);
    // Follows a successful start and the boot, and comes before the main loop, which does not
    // return until play is over.
    desk.dress(o.fullscreen);
    engine::Director::instance().mainLoop();
    // Comes after the loop, to catch the window as the player left it, and before Runtime::stop
    // shuts the engine down.
    desk.remember();
    engine::Runtime::stop();
    return 0;
}

}  // namespace

// Settles the command line before any mode starts. Usage errors return 2, while help and version
// return 0 ahead of the later checks, so --help works even beside an unknown --start-scene.
int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fputs(usageError(parsed.error).c_str(), stderr);
        return 2;
    }
    const CommandLine& o = parsed.options;
    // What is read before the engine starts (the remembered window) is logged too.
    engine::Log::setEcho(o.log);
    if (o.help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("nurvelo %s\n", programVersion());
        return 0;
    }
    if (!o.startScene.empty() && !screen::findScreen(o.startScene)) {
        std::fprintf(stderr, "nurvelo: --start-scene: no screen is called \"%s\"; the screens are:\n",
                     o.startScene.c_str());
        for (const auto& entry : screen::registeredScreens()) std::fprintf(stderr, "  %s\n", entry.name.c_str());
        return 2;
    }
    // Headless frames are drawn in software, whose limit is known before anything starts.
    if ((o.headless || o.monkeyEvents > 0) &&
        (o.width > engine::kSoftwareLargestSide || o.height > engine::kSoftwareLargestSide))
        return frameTooLarge(o, engine::kSoftwareLargestSide);
    // Tested before the script is considered, so that giving both is reported instead of one
    // silently winning.
    if (o.monkeyEvents > 0) {
        if (!o.script.empty()) {
            std::fputs(usageError("--monkey and --script do not go together").c_str(), stderr);
            return 2;
        }
        // The program's own path goes along because the replay command begins with it.
        return runMonkey(argv[0], o);
    }
    return o.script.empty() ? play(o) : runScript(o);
}

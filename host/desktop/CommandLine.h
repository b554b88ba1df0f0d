#pragma once
// The desktop program's command line:
//   nurvelo [--size WxH] [--fullscreen] [--data-dir DIR] [--profile NAME] [--version] [--help]
//           [--headless] [--assets DIR] [--seed N] [--script FILE] [--skip-splash]
//           [--start-scene NAME] [--monkey N [--monkey-out FILE] [--monkey-visited FILE]]
//           [--log] [--mute]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    int width = 0, height = 0;  // 0: the mode's default frame size
    bool fullscreen = false;    // windowed: start fullscreen whatever the last run left
    std::string dataDir;
    std::string profile;  // the child who plays, made when new ("" = ask when several share it)
    std::string assetDir;
    std::optional<uint32_t> seed;
    std::string script;
    bool skipSplash = false;  // start on the main menu
    std::string startScene;   // the screen to open instead of the main menu ("" = the main menu)
    long monkeyEvents = 0;    // > 0: a random exerciser sends this many events
    std::string monkeyOut;    // where it writes the replay scenario ("" = its default)
    std::string monkeyVisited;  // where it lists the screens required and reached, unchecked
    bool log = false;
    bool mute = false;
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // empty when the arguments were understood
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// The options a player uses, then those for testing under their own heading.
const char* commandLineHelp();
// What a usage error prints: the error on one line, then where the options are listed.
std::string usageError(const std::string& error);
// The program's version, the project's version in the build.
const char* programVersion();

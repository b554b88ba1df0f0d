#pragma once
// Brings the engine up the same way for the desktop program, the scenario runner and scene
// tests: logging, asset search paths, the writable folder and its settings store, the random
// seed, the Director (window or headless surface) and audio; and takes it down again.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct RuntimeOptions {
    bool headless = false;
    int width = 0, height = 0;  // frame size in pixels; 0: 768x1280 headless, fit the screen windowed
    std::string appName;        // the name of the per-user data folder (and the window's title)
    std::string windowTitle;    // the window's title when it is not appName
    std::string dataDir;        // "" = the per-user data folder
    std::string assetDir;       // searched before the built-in asset trees
    std::optional<uint32_t> seed;
    bool log = false;   // echo log lines to stderr
    bool mute = false;  // silent audio (still recorded)
};

class Runtime {
public:
    // Returns false (and logs why) when the Director could not start.
    static bool start(const RuntimeOptions& options);
    // Ends the running scene and releases the Director, audio and the store. Safe to repeat.
    static void stop();
    static bool isStarted();
    static const RuntimeOptions& options();
    // The frame size a window starts with when none is asked for: the design's portrait
    // shape scaled to fit the usable screen.
    static void defaultWindowSize(int& width, int& height);
};

}  // namespace engine

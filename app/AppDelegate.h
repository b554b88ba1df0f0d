#pragma once
// The game's start: called once the engine is up.
class AppDelegate {
public:
    // The view, the frame interval, the design resolution and its fit, then the splash (or,
    // skipping it, the main menu).
    static bool applicationDidFinishLaunching(bool skipSplash = false);
};

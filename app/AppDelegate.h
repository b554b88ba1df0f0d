#pragma once
// The game's start: called once the engine is up.
class AppDelegate {
public:
    // The window's title and the name of the player's data folder.
    static constexpr const char* kAppName = "nurvelo";
    // The font of the text the engine draws for the game (toasts, button titles, text boxes).
    static constexpr const char* kDefaultFont = "font/po.ttf";

    // The view, the frame interval, the design resolution and its fit, then the splash (or,
    // skipping it, the main menu).
    static bool applicationDidFinishLaunching(bool skipSplash = false);
};

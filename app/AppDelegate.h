#pragma once
#include <memory>
#include <string>

namespace engine {
class Scene;
}

// The game's start: called once the engine is up.
class AppDelegate {
public:
    // The name of the player's data folder, and the window's title.
    static constexpr const char* kAppName = "nurvelo";
    static constexpr const char* kWindowTitle = "Nurvelo";
    // Shown once when the device cannot keep the player's progress (full or read-only storage).
    static constexpr const char* kCannotSaveText =
        "Kemajuanmu tidak bisa disimpan sekarang. Penyimpanan penuh atau tidak bisa ditulis.";
    // Shown once when the saved progress was damaged and only what could still be read was kept.
    static constexpr const char* kDamagedStoreText = "Sebagian kemajuanmu tidak dapat dibaca.";

    // The view, the frame interval, the design resolution and its fit, then the splash (or,
    // skipping it, the main menu). `firstScreen` names a registered screen that opens where
    // the main menu would ("" for the main menu), so a screen no other leads to can be reached.
    // `profile` names the child who plays (made when new); "" asks, when several share the device.
    static bool applicationDidFinishLaunching(bool skipSplash = false, const std::string& firstScreen = "",
                                              const std::string& profile = "");
    // The screen the splash hands over to: the profile chooser when several children share the
    // device, else the main menu or the one named at launch.
    static std::shared_ptr<engine::Scene> createFirstScreen();
};

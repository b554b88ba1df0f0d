#pragma once
#include <string>

// Builds the first scene of the desktop program once the engine is up.
// `startScene` names the screen opened instead of the main menu ("" for the main menu).
// A scenario's shared pictures stay in its data folder, in a window too.
void bootGame(bool skipSplash = false, const std::string& startScene = "", bool scenario = false,
              const std::string& profile = "");

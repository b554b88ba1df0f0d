#pragma once
#include <string>

// Builds the first scene of the desktop program once the engine is up.
// `startScene` names the screen opened instead of the main menu ("" for the main menu).
void bootGame(bool skipSplash = false, const std::string& startScene = "");

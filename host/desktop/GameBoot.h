#pragma once
#include <functional>
#include <string>

#include "engine/runtime/Runtime.h"
#include "host/desktop/CommandLine.h"

// The engine's options for a command line: the game's name and title, the frame, the
// folders, the seed, the log and the sound.
engine::RuntimeOptions runtimeOptions(const CommandLine& o);

// Builds the first scene of the desktop program once the engine is up.
// `startScene` names the screen opened instead of the main menu ("" for the main menu).
// A scenario's shared pictures stay in its data folder, in a window too. With
// `offerDownload` (a page), shared pictures are kept in the data folder and offered to it.
// `profile` names the child who plays ("" for the one who played last).
void bootGame(bool skipSplash = false, const std::string& startScene = "", bool scenario = false,
              const std::string& profile = "", std::function<void(const std::string&)> offerDownload = {});

#pragma once
// Builds the first scene of the desktop program once the engine is up.
void bootGame(bool skipSplash = false);

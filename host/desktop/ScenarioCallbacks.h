#pragma once
// The host's callbacks into the game, fired by name from a scenario as the host activity
// would fire them.
#include <string>

// Fires `name` (callHintBox, callAddHintAmount, callResumeGame, callFailedDialogHint); none
// takes an argument. The callback reaches the game on the next frame. Returns "" or why not.
std::string fireHostCallback(const std::string& name, const std::string& arg);

#pragma once
// The game's own message panel: a title, a text and an "OK" button on the game's board over
// a dim layer, above every screen. engine::MessageBox shows its messages here once the game
// has started, so a child never meets a dialog of the system.
#include <string>

namespace screen {

inline constexpr const char* kMessageClose = "OK";

// Shows a message; one already showing gives way to it at once.
void showMessage(const std::string& title, const std::string& text);
// True from a message's opening until it has shrunk away: the screen under it takes no back key.
bool messageShowing();
// Sends engine::MessageBox's messages to showMessage.
void useMessagePanel();

}  // namespace screen

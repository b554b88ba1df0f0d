#pragma once
// The window's size and fullscreen state, remembered from one run to the next in a small text
// file in the data folder. It belongs to this computer's screen, not to the player's progress,
// so it stays out of the settings store (a progress reset keeps it).
#include <optional>
#include <string>

struct WindowState {
    int width = 0, height = 0;  // the windowed size, in window coordinates
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// The file in `dataDir` (a folder path, with or without the trailing '/').
std::string windowStateFile(const std::string& dataDir);
// Nullopt when there is no file yet (silently) or it cannot be used (with a log line naming
// the file and what is wrong); the window then opens at its default size.
std::optional<WindowState> readWindowState(const std::string& path);
// False, with a log line, when the file cannot be written (a read-only data folder, say).
bool writeWindowState(const std::string& path, const WindowState& state);

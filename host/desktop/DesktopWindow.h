#pragma once
// The game's window on a desktop across runs: the size and fullscreen state it opens with
// (as the player left them), its icon, and what it leaves for the next run.
#include <optional>
#include <string>

#include "host/desktop/WindowState.h"

class DesktopWindow {
public:
    // The picture the window shows as its icon, among the assets.
    static constexpr const char* kIcon = "icon/nurvelo.png";

    // `dataDir` as given on the command line; "" is the per-user data folder.
    explicit DesktopWindow(const std::string& dataDir);

    // The remembered windowed size, when there is one and none was asked for (0 x 0).
    void chooseSize(int& width, int& height) const;
    // Once the game runs in its window: the icon, and fullscreen when asked for or when the
    // last run left it so.
    void dress(bool fullscreen) const;
    // Writes the window's state for the next run; call while the window is still open.
    void remember() const;

private:
    std::string file_;
    std::optional<WindowState> last_;
};

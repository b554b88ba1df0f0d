#pragma once
// The page around the game: what only the browser can do, asked of the page's script
// (host/web/page/nurvelo.js).
#include <string>

namespace web {

// Copies the data folder into the browser's storage (IndexedDB), where a reload or a closed
// tab finds it. One copy runs at a time; a change made meanwhile is copied once it is done.
void keepDataFolder();

// Tells the page that a scenario ended, and how.
void scenarioDone(bool ok, const std::string& message);

// Offers the file to the player as a download under its own name.
void download(const std::string& path);

}  // namespace web

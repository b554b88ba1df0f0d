/*
 * Stores the window's size and fullscreen flag as KEY=VALUE lines and reads them back at the next
 * start. Reading loads the whole file into a string and parses it line by line. The first bad line
 * rejects the whole file, so a caller gets either a complete state or none. Writing builds the
 * full text in memory and hands it over in one call, in the form the parser accepts.
 */
#include "host/desktop/WindowState.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// What the command line takes for a frame, so a remembered size always opens.
constexpr long kSmallest = 64, kLargest = 16384;

// strtol reports overflow only through errno, so errno is cleared first. The check on `end`
// refuses trailing text such as "800px". `out` may be overwritten even when the answer is false.
bool parseNumber(const std::string& text, long low, long high, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && out >= low && out <= high;
}

// Why `text` is no window state, or "" when `state` now holds it.
std::string parse(const std::string& text, WindowState& state) {
    bool haveWidth = false, haveHeight = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The file is read in binary mode, so an edited copy with CRLF line ends would otherwise
        // leave a carriage return in each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=' and trims nothing: "width =800" yields the key "width ", which
        // is skipped as unknown, and the file then fails for its missing width.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return "the line \"" + line + "\" is not KEY=VALUE";
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        long number = 0;
        if (key == "width" || key == "height") {
            if (!parseNumber(value, kSmallest, kLargest, number))
                return key + " is \"" + value + "\", not a number of pixels from 64 to 16384";
            (key == "width" ? state.width : state.height) = static_cast<int>(number);
            (key == "width" ? haveWidth : haveHeight) = true;
        } else if (key == "fullscreen") {
            if (value != "0" && value != "1") return "fullscreen is \"" + value + "\", not 0 or 1";
            state.fullscreen = value == "1";
        }
        // Other keys belong to a later version and are left alone.
    }
    // Fullscreen may be absent and then keeps the value `state` came with.
    if (!haveWidth || !haveHeight) return "the width or the height is missing";
    return "";
}

}  // namespace

std::string windowStateFile(const std::string& dataDir) {
    // An empty folder gives a bare "window.ini", relative to the working directory.
    if (dataDir.empty() || dataDir.back() == '/') return dataDir + "window.ini";
    return dataDir + "/window.ini";
}

std::optional<WindowState> readWindowState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // the first run
    std::stringstream text;
    text << in.rdbuf();
    WindowState state;
    // A failed parse can leave `state` half filled, which is why it is dropped below rather than
    // returned.
    const std::string problem = parse(text.str(), state);
    if (!problem.empty()) {
        engine::log("window: ignoring the remembered window in %s: %s", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    return state;
}

bool writeWindowState(const std::string& path, const WindowState& state) {
    const std::string text = "# The game window as it was left; remove this file to forget it.\n"
                             "width=" + std::to_string(state.width) + "\nheight=" + std::to_string(state.height) +
                             "\nfullscreen=" + (state.fullscreen ? "1" : "0") + "\n";
    if (!engine::FileUtils::instance().writeBytes(path, text.data(), text.size())) {
        engine::log("window: the window's size is not remembered for the next run");
        return false;
    }
    return true;
}

/*
 * Finds the desktop's pictures and documents folders, words a folder for a notice, and copies a
 * picture under a name that is still free. Both folder lookups run through namedFolder, which
 * tries the user-dirs file, then the environment variable, then a default under the home folder.
 * For a share, copyName settles the wanted name first and copyWithoutReplacing then numbers it if
 * needed. The environment comes in as a function, so the lookup can run on made-up values.
 */
#include "host/desktop/PicturesFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace pictures {

namespace {

constexpr int kMostCopiesOfOneName = 1000;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The folder one line's value names, or nullopt (logged) when it names none we may use.
std::optional<fs::path> folderOf(const std::string& value, const std::string& home, int lineNumber) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        engine::log("pictures: user-dirs line %d is not a quoted folder: %s", lineNumber, value.c_str());
        return std::nullopt;
    }
    std::string path;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        path += value[i];
    }
    const std::string homeWord = "$HOME";
    // The word must end there or be followed by a slash, so "$HOMES/x" is not taken for the home
    // folder and is refused below as relative.
    if (path.rfind(homeWord, 0) == 0 && (path.size() == homeWord.size() || path[homeWord.size()] == '/')) {
        std::string rest = path.substr(homeWord.size());
        // Without this the join below would meet an absolute path, and fs::path would drop the
        // home part. A rest of slashes alone becomes empty.
        rest.erase(0, rest.find_first_not_of('/'));
        // The home folder itself is how the settings turn a folder off.
        if (home.empty() || rest.empty()) {
            engine::log("pictures: user-dirs line %d names no folder under the home folder", lineNumber);
            return std::nullopt;
        }
        return fs::path(home) / rest;
    }
    if (!path.empty() && path.front() == '/') return fs::path(path);
    engine::log("pictures: user-dirs line %d names a relative folder: %s", lineNumber, path.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

std::optional<fs::path> fromUserDirs(const std::string& text, const std::string& home, const std::string& key) {
    const std::string kKey = key + "=";
    std::optional<fs::path> folder;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = trimmed(line);
        if (line.rfind(kKey, 0) != 0) continue;
        // A later line for the key replaces the result even when it is unusable, so a good line
        // followed by a bad one gives nullopt.
        folder = folderOf(line.substr(kKey.size()), home, number);
    }
    return folder;
}

namespace {

// The folder the desktop names under `key`, else `fallback` in the home folder.
fs::path namedFolder(const Environment& env, const std::string& key, const char* fallback) {
    const std::string home = env("HOME").value_or("");
    std::string config = env("XDG_CONFIG_HOME").value_or("");
    // A relative XDG_CONFIG_HOME is ignored like an unset one. With no home folder either, config
    // stays empty and the file is skipped.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        const fs::path settings = fs::path(config) / "user-dirs.dirs";
        if (std::ifstream in{settings}) {
            std::ostringstream text;
            text << in.rdbuf();
            if (auto folder = fromUserDirs(text.str(), home, key)) return *folder;
        }
    }
    if (const std::string variable = env(key).value_or(""); !variable.empty()) {
        if (variable.front() == '/') return fs::path(variable);
        engine::log("pictures: %s is a relative folder: %s", key.c_str(), variable.c_str());
    }
    // Without a home folder the result is relative to the working directory, such as ./Pictures.
    return fs::path(home.empty() ? "." : home) / fallback;
}

}  // namespace

fs::path userFolder(const Environment& env) { return namedFolder(env, "XDG_PICTURES_DIR", "Pictures"); }
fs::path documentsFolder(const Environment& env) { return namedFolder(env, "XDG_DOCUMENTS_DIR", "Documents"); }

// Works on the text of the paths alone, so the folder need not exist and links are not followed.
// With home /home/u, /home/u/Gambar/Nurvelo gives Gambar/Nurvelo, while /srv/foto gives a path
// starting with ".." and is shown whole.
std::string folderForPeople(const fs::path& folder, const std::string& home) {
    fs::path shown = folder.lexically_normal();
    if (!shown.empty() && shown.filename().empty()) shown = shown.parent_path();  // a trailing '/'
    if (home.empty()) return shown.string();
    fs::path base = fs::path(home).lexically_normal();
    if (!base.empty() && base.filename().empty()) base = base.parent_path();
    const fs::path below = shown.lexically_relative(base);
    if (below.empty() || below == "." || *below.begin() == "..") return shown.string();
    return below.string();
}

std::string copyName(const std::string& fileName, const std::tm& local) {
    const fs::path name(fileName);
    std::string stem = name.stem().string();
    // One digit anywhere in the stem is enough to keep the name. The extension does not count, so
    // "lagu.mp3" still gets a time.
    if (std::any_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); })) return fileName;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H.%M.%S", &local);
    if (!stem.empty() && stem.back() != '_') stem += '_';
    return stem + stamp + name.extension().string();
}

std::optional<fs::path> copyWithoutReplacing(const fs::path& source, const fs::path& folder, const std::string& name,
                                             std::error_code& error) {
    error.clear();
    fs::create_directories(folder, error);
    if (error) return std::nullopt;
    const fs::path plain(name);
    // The first try uses the name as it is: "soal7.png" is followed by "soal7-2.png", then
    // "soal7-3.png", up to "soal7-1000.png".
    for (int n = 1; n <= kMostCopiesOfOneName; ++n) {
        const fs::path target =
            folder / (n == 1 ? name : plain.stem().string() + "-" + std::to_string(n) + plain.extension().string());
        std::error_code ignored;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name.
        if (fs::exists(fs::symlink_status(target, ignored))) continue;
        // With copy_options::none an existing target is an error and is not overwritten, which
        // covers a file that appears after the check above.
        if (fs::copy_file(source, target, fs::copy_options::none, error)) return target;
        if (error == std::errc::file_exists) continue;  // taken in the meantime
        // The clean-up reports into its own error code, so the caller still sees why the copy
        // failed.
        fs::remove(target, ignored);  // what a failed copy began
        return std::nullopt;
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

}  // namespace pictures

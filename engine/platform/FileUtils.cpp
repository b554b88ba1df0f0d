/*
 * Finds asset files by name over an ordered list of search paths, reads them whole, and writes
 * files so that the target changes only by a rename. Reading goes through one lookup: the name is
 * resolved, a miss is logged once, and the path found is opened. Picture lookups add a step that
 * swaps the design-size file for a larger one from the sets registered for the same search path.
 * One mutex guards the paths, sets, warnings and data-folder settings; it is not recursive, so a
 * method that holds it must not call another that takes it.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

#ifndef NURVELO_ASSET_DIR
#define NURVELO_ASSET_DIR "assets"
#endif
#ifndef NURVELO_GENERATED_DIR
#define NURVELO_GENERATED_DIR "generated-assets"
#endif
#ifndef NURVELO_INSTALLED_ASSET_DIR
#define NURVELO_INSTALLED_ASSET_DIR "../share/nurvelo"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// An empty string stays empty instead of turning into "/", the root. With the slash in place,
// callers join a folder and a name by plain concatenation.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A search path is kept absolute: what it resolves to is a direct name that a second lookup
// (a reader handed the found path) takes as it is instead of searching for it again.
std::string searchDir(std::string dir) {
    if (!dir.empty() && dir.front() != '/') {
        // Normalising works on the text alone, so the folder need not exist yet: "/a/b/../c"
        // becomes "/a/c". If the working directory cannot be read, the path stays relative.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        if (!ec) dir = absolute.lexically_normal().string();
    }
    return withSlash(std::move(dir));
}

// Stops at one character, so the root "/" is not emptied.
std::string withoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// stat follows symbolic links, so a link to a regular file counts. A folder, or a path that cannot
// be examined, does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names that point at a file themselves instead of into the search paths.
bool isDirectName(const std::string& name) {
    // front() needs a non-empty name; resolveDir turns empty names away before it asks.
    return name.front() == '/' || name.rfind("./", 0) == 0 || name.rfind("../", 0) == 0;
}

// HOME wins over the password database. pw_dir points into the local buffer, so the result must be
// a string copied before the function returns. With neither source the result is empty.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string defaultWritablePath(const std::string& folder) {
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return withoutSlash(xdg) + "/" + folder + "/";
    std::string home = homeDirectory();
    if (!home.empty()) return withoutSlash(home) + "/.local/share/" + folder + "/";
    // Last resort without any home folder; the user id in the name keeps the folders of different
    // users apart.
    return "/tmp/" + folder + "-" + std::to_string(getuid()) + "/";
}

// write may take fewer bytes than offered, so the loop advances by what was accepted, and it
// retries when a signal interrupts the call. A size of zero succeeds without looking at data.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut; a failure here is not worth failing the write.
void syncDirectoryOf(const std::string& path) {
    // A bare name such as "save.dat" has an empty parent, which stands for the working directory.
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = fs::path(".");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() : searchPaths_(defaultSearchPaths()) {
    // Installed, the sets lie inside the asset tree; in a build tree, in the generated one.
    const std::string installed = installedAssetDir();
    for (int scale : {2, 3}) {
        // For scale 2 this is "2x/": the build's set lies in the generated folder plus "2x/", the
        // installed one in the installed tree plus "2x/".
        const std::string set = std::to_string(scale) + "x/";
        setScaledFolder(NURVELO_ASSET_DIR, scale, withSlash(NURVELO_GENERATED_DIR) + set);
        if (!installed.empty()) setScaledFolder(installed, scale, installed + set);
    }
}

std::string FileUtils::installedAssetDir() {
    std::error_code ec;
    // The link names the running program whatever the working directory is. With the default
    // setting, a program in /usr/bin looks for /usr/share/nurvelo.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = (program.parent_path() / NURVELO_INSTALLED_ASSET_DIR).lexically_normal();
    return fs::is_directory(dir, ec) ? withSlash(dir.string()) : std::string();
}

std::vector<std::string> FileUtils::defaultSearchPaths() {
    // An installed program reads only its installed tree, so a file missing from the package
    // is missed, not quietly found in a build tree on the same machine.
    if (std::string installed = installedAssetDir(); !installed.empty()) return {installed};
    return {withSlash(NURVELO_ASSET_DIR), withSlash(NURVELO_GENERATED_DIR)};
}

// The new list is prepared before the lock is taken, so other threads see either the old list or
// the new one. Empty entries are dropped because an empty prefix would search the working
// directory.
void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::vector<std::string> clean;
    for (auto& p : paths)
        if (!p.empty()) clean.push_back(searchDir(std::move(p)));
    std::lock_guard lock(mutex_);
    searchPaths_ = std::move(clean);
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string p = searchDir(path);
    std::lock_guard lock(mutex_);
    // Adding a known path moves it to the requested end instead of listing it twice.
    std::erase(searchPaths_, p);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

std::string FileUtils::resolve(const std::string& name) const {
    std::string path;
    resolveDir(name, path);
    return path;
}

// Gives two results: the file through path, the search path that holds it as the return value. A
// direct name that exists fills path but returns "", which is how fullPathForScale knows that no
// set applies. The first search path with the file wins.
std::string FileUtils::resolveDir(const std::string& name, std::string& path) const {
    path.clear();
    if (name.empty()) return {};
    if (isDirectName(name)) {
        if (isRegularFile(name)) path = name;
        return {};
    }
    std::lock_guard lock(mutex_);
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) {
            path = std::move(candidate);
            return dir;
        }
    }
    return {};
}

// There is one folder for each pair of search path and scale, so a second call replaces the first.
// Scales below 2 are ignored, since scale 1 is the design-size file itself. Both folders go
// through searchDir because entries are matched by comparing text.
void FileUtils::setScaledFolder(const std::string& searchPath, int scale, const std::string& folder) {
    if (searchPath.empty() || folder.empty() || scale < 2) return;
    ScaledFolder entry{searchDir(searchPath), searchDir(folder), scale};
    std::lock_guard lock(mutex_);
    std::erase_if(scaledFolders_, [&](const ScaledFolder& f) {
        return f.searchPath == entry.searchPath && f.scale == scale;
    });
    scaledFolders_.push_back(std::move(entry));
}

void FileUtils::clearScaledFolders() {
    std::lock_guard lock(mutex_);
    scaledFolders_.clear();
}

FileUtils::ScaledPath FileUtils::fullPathForScale(const std::string& name, int scale) const {
    ScaledPath found;
    found.basePath = fullPathFor(name);
    found.path = found.basePath;
    if (found.basePath.empty() || scale < 2) return found;
    std::string ignored;
    // The first lookup gave the file and logged a miss; this one is made for the search path it
    // came from.
    const std::string dir = resolveDir(name, ignored);
    if (dir.empty()) return found;
    // A bank of the scenario's own pictures shadows the build's tree: only the sets of the
    // search path that gave the design-size file may replace it.
    std::vector<ScaledFolder> sets;
    {
        // The matching sets are copied so that the file checks below run without the lock.
        std::lock_guard lock(mutex_);
        for (const auto& f : scaledFolders_)
            if (f.searchPath == dir && f.scale <= scale) sets.push_back(f);
    }
    // Largest first: a request for 3 tries the 3x set, then 2x, then keeps the design-size file. A
    // request for 2 never sees the 3x set.
    std::sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.scale > b.scale; });
    for (const auto& f : sets) {
        std::string candidate = f.folder + name;
        if (isRegularFile(candidate)) {
            found.path = std::move(candidate);
            found.scale = f.scale;
            break;
        }
    }
    return found;
}

// resolve takes and releases the lock itself, so it has to run before the lock below. Looking up
// and recording the name under a single lock lets just one of several threads log the miss.
std::string FileUtils::fullPathFor(const std::string& name) const {
    std::string path = resolve(name);
    if (!path.empty()) return path;
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.push_back(name);
            first = true;
        }
    }
    if (first) logWarning("asset not found: \"%s\"", name.c_str());
    return {};
}

// Goes through resolve rather than fullPathFor, so a mere check does not use up the once-only
// warning.
bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !resolve(nameOrPath).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& nameOrPath) const {
    std::string path = fullPathFor(nameOrPath);
    if (path.empty()) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logWarning("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    // An empty file gives an empty vector; nullopt is kept for a missing or unreadable one.
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        logWarning("cannot read %s", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& nameOrPath) const {
    auto bytes = readBytes(nameOrPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileUtils::writeBytes(const std::string& path, const void* data, size_t size) const {
    if (path.empty()) {
        logWarning("cannot write a file without a name");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The temporary file sits beside the target so that the rename stays within one file system.
    // Process id and counter, as in "save.dat.tmp-4321-1", keep processes and threads from sharing
    // a name, and O_EXCL refuses one that exists.
    std::string tmp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on
    // incomplete contents.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno. Later steps replace it only if
    // everything before them succeeded, so the first error is the one logged.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        logWarning("cannot write %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

std::string FileUtils::getWritablePath() const {
    std::string dir;
    std::string folder;
    {
        std::lock_guard lock(mutex_);
        dir = writablePath_;
        folder = appFolder_;
    }
    // The default is worked out on each call, so a changed app folder name takes effect at the
    // next one. The path is returned even when the folder cannot be created.
    if (dir.empty()) dir = defaultWritablePath(folder);
    if (!isDirectoryExist(dir) && !createDirectory(dir))
        logWarning("cannot create the data folder %s", dir.c_str());
    return dir;
}

void FileUtils::setAppFolderName(const std::string& name) {
    // A slash would make the name a nested path; a refused name leaves the earlier one in force.
    if (name.empty() || name.find('/') != std::string::npos) {
        logWarning("ignoring the data folder name '%s'", name.c_str());
        return;
    }
    std::lock_guard lock(mutex_);
    appFolder_ = name;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::string path;
    if (!dir.empty()) {
        std::error_code ec;
        fs::path abs = fs::absolute(dir, ec);
        // An empty dir skips this and stores "", which getWritablePath reads as the per-user
        // default.
        path = withSlash(ec ? dir : abs.lexically_normal().string());
    }
    std::lock_guard lock(mutex_);
    writablePath_ = path;
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports false for a folder that was already there, so success is judged
    // by whether the folder exists now.
    return fs::is_directory(path, ec);
}

void FileUtils::resetWarnings() {
    std::lock_guard lock(mutex_);
    warned_.clear();
}

}  // namespace engine

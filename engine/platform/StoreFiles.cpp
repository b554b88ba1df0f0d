/*
 * Replaces, copies and removes saved-data files, keeping the old content in place until the new
 * content is complete. Writes and store copies build a ".part" file beside the destination, sync
 * it, rename it over the destination and then sync the containing folder. Steps that change the
 * disk first call one process-wide hook, which does nothing while empty. Failure is reported
 * through the return value, in most cases with a logged warning as well.
 */
#include "engine/platform/StoreFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine::StoreFiles {
namespace {

std::function<void()>& beforeEachWrite() {
    static std::function<void()> hook;
    return hook;
}

void aboutToWrite() {
    if (beforeEachWrite()) beforeEachWrite()();
}

// A rename or removal lasts once the folder that holds the name is synced.
void syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "a.txt" has an empty parent path, which open would reject, so the
    // current folder is synced instead.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameSynced(const std::string& from, const std::string& to) {
    aboutToWrite();
    // Both callers pass `from` as `to` plus ".part", so the two names share a folder and one
    // folder sync covers the whole rename.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        logWarning("saved data: %s could not take the place of %s", from.c_str(), to.c_str());
        return false;
    }
    syncFolderOf(to);
    return true;
}

}  // namespace

std::optional<std::string> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, not nullopt: inserting no characters only marks `text`
    // as failed, and that state is not consulted.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool writeAtomically(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    aboutToWrite();
    // O_TRUNC discards what an interrupted earlier call may have left under the same name.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        logWarning("saved data: %s could not be written", part.c_str());
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may accept fewer bytes than offered: if 4096 of 10000 are taken, the next round
        // offers the remaining 5904 from offset 4096. Empty text skips the loop and still produces
        // an empty file.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first so the descriptor is released even after a failed write, and its own
    // error counts too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        logWarning("saved data: %s could not be written whole", part.c_str());
        std::remove(part.c_str());
        return false;
    }
    return renameSynced(part, path);
}

bool copyStore(const std::string& from, const std::string& to) {
    const std::string part = to + ".part";
    // A partial copy and its journals from an interrupted run must go first, or SQLite would open
    // them as the target's existing content.
    removeStore(part);
    aboutToWrite();
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    // Without SQLITE_OPEN_CREATE a missing source is an error instead of a new empty database that
    // would then be copied.
    bool ok = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(part.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        // The copy is a plain file with no log beside it, synced when the copy ends.
        sqlite3_exec(target, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", source, "main");
        // -1 asks for all pages in one step; anything but SQLITE_DONE means the copy is
        // incomplete.
        ok = copy && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        // finish releases the backup object, so it runs even when the step failed.
        ok = (!copy || sqlite3_backup_finish(copy) == SQLITE_OK) && ok;
        if (!ok) logWarning("saved data: %s could not be copied: %s", from.c_str(), sqlite3_errmsg(target));
    } else {
        logWarning("saved data: %s could not be opened to copy", from.c_str());
    }
    // A failed open can still leave a handle to release, and closing a null one is harmless.
    sqlite3_close(source);
    sqlite3_close(target);
    if (ok) {
        const int fd = ::open(part.c_str(), O_RDONLY);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!ok) {
        removeStore(part);
        return false;
    }
    // A log left beside an older copy must not be played into this one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ec;
        if (std::filesystem::exists(to + suffix, ec)) {
            aboutToWrite();
            std::filesystem::remove(to + suffix, ec);
        }
    }
    return renameSynced(part, to);
}

bool removeStore(const std::string& path) {
    bool ok = true;
    // The main file goes last, so a stop midway cannot leave a journal behind for a new store of
    // the same name to pick up.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const std::string file = path + suffix;
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link is found and removed too.
        // Missing files are skipped, and an absent store gives true.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) continue;
        aboutToWrite();
        ok = std::filesystem::remove(file, ec) && ok;
    }
    syncFolderOf(path);
    return ok;
}

bool removeFolder(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    aboutToWrite();
    std::filesystem::remove_all(path, ec);
    if (ec) logWarning("saved data: the folder %s could not be removed", path.c_str());
    syncFolderOf(path);
    return !ec;
}

bool makeFolder(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    aboutToWrite();
    std::filesystem::create_directories(path, ec);
    if (ec) logWarning("saved data: the folder %s could not be made", path.c_str());
    return !ec;
}

std::vector<std::string> foldersIn(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a folder that cannot be opened yields the end iterator, so the loop body
    // does not run.
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        std::error_code kind;
        if (entry.is_directory(kind)) names.push_back(entry.path().filename().string());
    }
    return names;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void setBeforeEachWriteForTesting(std::function<void()> hook) { beforeEachWrite() = std::move(hook); }

}  // namespace engine::StoreFiles

/*
 * Keeps keyed bool, int and text settings in one SQLite file, and goes on working in memory when
 * that file cannot be used. The public calls take mutex_, open the store on first use where they
 * need it, and hand the work to the Locked helpers, which expect the mutex to be held already. A
 * change first tries to save older changes waiting in pending_, then writes itself; one that fails
 * outside a transaction joins pending_, which reads consult before the table. Opening sorts a file
 * into usable, not openable here, or damaged, and a damaged one is moved aside after its readable
 * rows are salvaged. Notices to the game are picked under the lock and called after it is
 * released.
 */
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Marks the file as ours ("NRVL"), so a foreign SQLite file is told apart from our own.
constexpr int kApplicationId = 0x4E52564C;
// checkSchema accepts exactly this number. After raising it, a store with the old number counts as
// unusable: it is moved aside and its rows come back through salvage, which looks at the
// application id but not at the version.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;
const char* const kFileName = "settings.sqlite";

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
// openFile then finds that stat fails on it and reports it as not a regular file.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The low byte holds the primary code. Extended codes are switched on in openFile, so
// SQLITE_CORRUPT_INDEX arrives as 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool isCorruptCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// A statement over a file that SQLite opened failed for what the file holds, not for where it
// lies: besides damage, a plain error (a header claiming a schema format SQLite does not know,
// say). Access, room and locks give codes of their own.
bool isContentFault(int rc) {
    return isCorruptCode(rc) || (rc & 0xff) == SQLITE_ERROR;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts a whole number with blanks around it and nothing else: " +42 " gives 42, while "42x",
// "4.2", an empty text and a value beyond 64 bits give nullopt. The plus sign is removed by hand
// because from_chars does not take one.
std::optional<int64_t> parseWhole(const std::string& text) {
    std::string t = trim(text);
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Words are matched without regard to case, then any whole number counts, with nonzero as true:
// "Yes" and "2" give true, "off" and "0" give false, "maybe" gives nullopt so that the caller's
// default applies.
std::optional<bool> parseBool(const std::string& text) {
    std::string t = lower(trim(text));
    if (t == "true" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "no" || t == "off") return false;
    if (auto n = parseWhole(t)) return *n != 0;
    return std::nullopt;
}

bool fitsInt(int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Runs one statement and hands each row's first column to `row` (may be null).
int execRows(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            rows->emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The files SQLite keeps beside a store: the write-ahead log, its shared-memory index and the
// rollback journal.
const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

// openFile takes this list before it opens the connection, so that closeLocked can later tell
// files that were already there from those the connection made.
std::vector<std::string> sidecarsOf(const std::string& path) {
    std::vector<std::string> there;
    for (const char* s : kSidecars)
        if (fileExists(path + s)) there.push_back(path + s);
    return there;
}

// Removes what a connection that could not write left beside the store since `before`: an
// empty log or journal and the shared-memory index. A log or journal holding anything is kept.
void removeNewSidecars(const std::string& path, const std::vector<std::string>& before) {
    for (const char* s : kSidecars) {
        const std::string file = path + s;
        struct stat st {};
        if (std::find(before.begin(), before.end(), file) != before.end()) continue;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The shared-memory index is rebuilt from the log, so it may go whatever its size; the log
        // and the journal can hold changes not yet in the store, so they go only at size zero.
        if (std::strcmp(s, "-shm") == 0 || st.st_size == 0) std::remove(file.c_str());
    }
}

// "<file>.corrupt-<n>" with the smallest n that is free; the journal files go along, so a
// stale journal is never played back into the fresh file.
std::string moveAside(const std::string& path) {
    // A number is free only if neither the store name nor any journal name built from it exists:
    // with ".corrupt-1-wal" left over, the store becomes ".corrupt-2". An empty result means that
    // the store was not renamed or that no number was free.
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        bool taken = fileExists(aside);
        for (const char* s : kSidecars) taken = taken || fileExists(aside + s);
        if (taken) continue;
        // The store goes first, so when this rename fails its journal files are still beside it
        // under their old names.
        if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
        for (const char* s : kSidecars)
            if (fileExists(path + s)) std::rename((path + s).c_str(), (aside + s).c_str());
        return aside;
    }
    return {};
}

// SQLite quietly takes a file shorter than its header as a new database and writes over it;
// any such leftover is somebody's data, so it is looked at before SQLite sees it.
bool hasForeignHeader(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char header[16] = {};
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // The literal's closing zero byte is the sixteenth byte of the header, so 16 bytes are
    // compared. An empty file reads n = 0 and passes, to be laid out as a new store; a 5-byte file
    // is foreign whatever it holds.
    return n > 0 && (n < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0);
}

// A path as the path part of an SQLite file: URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A store file this open made but could not use: gone again, with its journal files, so a
// full or read-only disk keeps no empty files behind.
void removeLeftovers(const std::string& path) {
    for (const char* s : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + s;
        struct stat st {};
        // Only regular files are removed, so a folder or link of the same name stays.
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(file.c_str());
    }
}

}  // namespace

namespace {
// Held in a function-local static so that it exists at the first call, even one made while other
// static objects are being set up.
std::function<std::string(const std::string&)>& fileLocator() {
    static std::function<std::string(const std::string&)> locator;
    return locator;
}
}  // namespace

// Without a locator the file name is joined with exactly one slash: "save" and "save/" both give
// "save/settings.sqlite", and an empty folder gives the bare name, relative to the working
// directory.
std::string SettingsStore::fileIn(const std::string& folder) {
    if (fileLocator()) return fileLocator()(folder);
    return folder.empty() || folder.back() == '/' ? folder + kFileName : folder + "/" + kFileName;
}

void SettingsStore::setFileLocator(std::function<std::string(const std::string& folder)> locator) {
    fileLocator() = std::move(locator);
}

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore() {
    closeLocked();
}

// Closes whatever was open, then opens `path`, or the default place when it is empty. The result
// says whether changes will reach a file; with false the store may still be usable, read-only or
// in memory.
bool SettingsStore::open(const std::string& path) {
    std::function<void()> notice, damaged;
    bool saving = false;
    {
        std::lock_guard lock(mutex_);
        closeLocked();
        openLocked(path.empty() ? fileIn(FileUtils::instance().getWritablePath()) : path);
        saving = durable_;
        notice = cannotSaveLocked();
        damaged = damagedNoticeLocked();
    }
    // Called after the lock is released, so a notice can use the store itself and other threads
    // are not held up while it runs.
    call(notice);
    call(damaged);
    return saving;
}

void SettingsStore::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

bool SettingsStore::isOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

std::string SettingsStore::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

// Tells whether the open store is a writable file. It stays true while single changes are waiting
// in pending_, for instance on a full disk.
bool SettingsStore::canSave() const {
    std::lock_guard lock(mutex_);
    return durable_;
}

bool SettingsStore::isReadOnly() const {
    std::lock_guard lock(mutex_);
    return readOnly_;
}

void SettingsStore::ensureOpenLocked() {
    if (!db_) openLocked(FileUtils::instance().getWritablePath() + kFileName);
}

// Tries in turn the file for writing, the same file for reading, a fresh file in place of a
// damaged one, and a store in memory. Returns true only when a writable file is open. openFile may
// leave a half-opened connection behind, so closeLocked follows each failed try before the next
// one.
bool SettingsStore::openLocked(const std::string& path) {
    // A fresh --data-dir may not exist yet.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    // The folder keeps its slash: "a/b/settings.sqlite" gives "a/b/". With no slash, npos + 1
    // wraps to 0 and the folder is empty, so nothing is created.
    if (!folder.empty() && !FileUtils::instance().isDirectoryExist(folder))
        FileUtils::instance().createDirectory(folder);
    // Asked before openFile, which creates a missing file. Asked later, it would be true for a
    // file made by this very call, and removeLeftovers would not run.
    const bool existed = fileExists(path);
    std::string problem;
    OpenResult result = openFile(path, Access::ReadWrite, problem);
    if (result == OpenResult::Ok) return true;
    closeLocked();
    if (result == OpenResult::Failed && existed) {
        // An intact store that cannot be written here (read-only file, folder or file system,
        // no room for the journal) is still the player's progress: read it as it stands.
        for (Access access : {Access::ReadOnly, Access::Immutable}) {
            std::string why;
            if (openFile(path, access, why) == OpenResult::Ok) {
                logWarning("settings store %s cannot be written (%s); progress is read but not saved",
                           path.c_str(), problem.c_str());
                return false;
            }
            closeLocked();
        }
    }
    std::vector<std::pair<std::string, Stored>> saved;
    if (result == OpenResult::Corrupt) {
        // Read before it is moved, so any journal file the reading makes goes along with it.
        saved = salvage(path);
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            damageUntold_ = true;
            logWarning(
                "settings store %s is unusable (%s); moved it aside to %s, starting again from "
                "the %zu settings still readable in it",
                path.c_str(), problem.c_str(), aside.c_str(), saved.size());
            result = openFile(path, Access::ReadWrite, problem);
            if (result == OpenResult::Ok) {
                // Saved in one transaction; kept pending, as any write, while they find no room.
                pending_.assign(saved.begin(), saved.end());
                flushPendingLocked();
                return true;
            }
            closeLocked();
        } else {
            logWarning("settings store %s is unusable (%s) and cannot be moved aside: %s",
                       path.c_str(), problem.c_str(), std::strerror(errno));
        }
    }
    if (!existed) removeLeftovers(path);
    logWarning("cannot %s settings store %s (%s); progress lasts only until the game ends",
               existed ? "open" : "create", path.c_str(), problem.c_str());
    openInMemory();
    // What salvage found is put straight into the memory store, so that the session still starts
    // from the old settings though nothing is saved.
    for (const auto& [key, value] : saved) putLocked(key, value);
    return false;
}

// Corrupt means that the contents are unusable and the file may be moved aside; Failed means that
// the place, the rights or a lock stood in the way and the file must stay. On either result db_
// may be set, and the caller closes it.
SettingsStore::OpenResult SettingsStore::openFile(const std::string& path, Access access,
                                                  std::string& problem) {
    if (path != ":memory:" && fileExists(path)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            problem = "not a regular file";
            return OpenResult::Corrupt;
        }
        if (::access(path.c_str(), R_OK) != 0) {
            problem = "the file cannot be read";
            return OpenResult::Failed;
        }
        // SQLite asked for read and write access quietly falls back to reading when the file is
        // write-protected. Checking first turns that into a clear failure, so openLocked goes on
        // to its read-only tries.
        if (access == Access::ReadWrite && ::access(path.c_str(), W_OK) != 0) {
            problem = "the file is read-only";
            return OpenResult::Failed;
        }
        if (hasForeignHeader(path)) {
            problem = "not a database file";
            return OpenResult::Corrupt;
        }
    }
    int flags = SQLITE_OPEN_FULLMUTEX;
    flags |= access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    std::string name = path;
    if (access == Access::Immutable) {
        // Nothing can change the file while it cannot be written, so SQLite may read it
        // without the shared-memory file it cannot make in a read-only folder.
        flags |= SQLITE_OPEN_URI;
        name = "file:" + uriPath(path) + "?immutable=1";
    }
    // Recorded before the connection is made, since closeLocked needs both values to clean up even
    // when the open fails. A memory store has no files, so path_ is left alone.
    if (path != ":memory:") {
        path_ = path;
        sidecarsAtOpen_ = sidecarsOf(path);
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even on failure, which carries the fuller message;
        // it is null when memory for it ran out.
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for up to 5 seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::vector<std::string> rows;
    // A sound file answers with the single row "ok"; otherwise the rows describe the damage, and
    // the first one goes into the message.
    rc = execRows(db_, "PRAGMA quick_check", &rows);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return isContentFault(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (rows.size() != 1 || rows[0] != "ok") {
        problem = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]);
        return OpenResult::Corrupt;
    }
    // Checked before the journal mode is set, because WAL mode is recorded in the file itself and
    // a foreign database should not be changed.
    OpenResult schema = checkSchema(problem);
    if (schema != OpenResult::Ok) return schema;

    if (access == Access::ReadWrite) {
        // WAL makes each commit a single sync.
        execRows(db_, "PRAGMA journal_mode=WAL", nullptr);
        execRows(db_, "PRAGMA synchronous=FULL", nullptr);
    }
    if (!prepareStatements()) {
        problem = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    durable_ = access == Access::ReadWrite && path != ":memory:";
    readOnly_ = access != Access::ReadWrite;
    return OpenResult::Ok;
}

// Lays out a database without tables or views, and otherwise accepts one only if id, version,
// table list and column list all match. One extra table is enough to make it foreign, which
// openLocked treats like damage.
SettingsStore::OpenResult SettingsStore::checkSchema(std::string& problem) {
    std::vector<std::string> tables, appId, version;
    int rc =
        execRows(db_, "SELECT name FROM sqlite_schema WHERE type IN ('table','view')", &tables);
    if (rc == SQLITE_OK) rc = execRows(db_, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = execRows(db_, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return isContentFault(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (tables.empty()) {
        // A new (or empty) file: lay out our schema in one transaction.
        std::string sql =
            "BEGIN IMMEDIATE;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) +
            ";"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
            " kind TEXT NOT NULL CHECK (kind IN ('bool','int','text')),"
            " value NOT NULL) WITHOUT ROWID;"
            "COMMIT;";
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
            // sqlite3_exec stops at the first failing statement, which can leave the transaction
            // open. Rolling back drops the partial layout along with the id and version.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenResult::Failed;
        }
        return OpenResult::Ok;
    }
    std::vector<std::string> columns;
    execRows(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", &columns);
    bool ours = appId.size() == 1 && appId[0] == std::to_string(kApplicationId) &&
                version.size() == 1 && version[0] == std::to_string(kSchemaVersion) &&
                tables == std::vector<std::string>{"settings"} &&
                columns == std::vector<std::string>{"key", "kind", "value"};
    if (!ours) {
        problem = "not a settings store of this game (foreign schema)";
        return OpenResult::Corrupt;
    }
    return OpenResult::Ok;
}

// Stops at the first statement that fails; the ones after it stay null, and closeLocked finalizes
// null pointers without harm.
bool SettingsStore::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT kind, value FROM settings WHERE key = ?1", -1, &select_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(
               db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", -1,
               &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &delete_, nullptr) ==
               SQLITE_OK;
}

void SettingsStore::openInMemory() {
    // Keeps the session consistent (what was set reads back) while every write reports failure.
    std::string ignored;
    // openFile marks a memory store as not durable, and that is what makes changeLocked return
    // false even for a change that landed there.
    if (openFile(":memory:", Access::ReadWrite, ignored) != OpenResult::Ok) closeLocked();
    path_.clear();
    durable_ = false;
    readOnly_ = false;
}

// Also used to clean up after a failed open, so each step copes with null handles and an empty
// path. The statements are finalized before the connection, which would otherwise linger until
// they are. durable_ and path_ are read for the clean-up before they are reset.
void SettingsStore::closeLocked() {
    for (sqlite3_stmt** st : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    // A store that saves is left to SQLite, which removes its files itself once all is saved;
    // a connection that could not write leaves no empty files behind.
    if (!durable_ && !path_.empty()) removeNewSidecars(path_, sidecarsAtOpen_);
    path_.clear();
    durable_ = false;
    readOnly_ = false;
    inTransaction_ = false;
    // Makes the next open able to give the cannot-save notice again. damageUntold_ is left as it
    // is, so news of a damaged store waits until somebody listens.
    noticeDue_ = true;
    if (!pending_.empty())
        logWarning("settings store: %zu changes could not be saved and are lost", pending_.size());
    pending_.clear();
}

// Expects the kind in `column` and the value right after it. A kind other than "bool" or "int" is
// read as text. The length is asked for after the text, as SQLite requires for it to match, and it
// keeps zero bytes inside the text.
SettingsStore::Stored SettingsStore::storedAt(sqlite3_stmt* st, int column) {
    const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    Stored s{Kind::Text, 0, {}};
    if (kind && std::strcmp(kind, "bool") == 0) s.kind = Kind::Bool;
    if (kind && std::strcmp(kind, "int") == 0) s.kind = Kind::Int;
    if (s.kind == Kind::Text) {
        const unsigned char* t = sqlite3_column_text(st, column + 1);
        int n = sqlite3_column_bytes(st, column + 1);
        s.text.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
    } else {
        s.number = sqlite3_column_int64(st, column + 1);
    }
    return s;
}

// Collects what can still be read from a damaged store through a read-only connection of its own.
// A file without our application id gives nothing, so foreign data is not taken for settings.
std::vector<std::pair<std::string, SettingsStore::Stored>> SettingsStore::salvage(const std::string& path) {
    std::map<std::string, Stored> rows;
    sqlite3* db = nullptr;
    std::vector<std::string> appId;
    // writable_schema lets SQLite read a file shorter than its header says, as a truncated one is.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        execRows(db, "PRAGMA writable_schema=ON", nullptr) == SQLITE_OK &&
        execRows(db, "PRAGMA application_id", &appId) == SQLITE_OK &&
        appId == std::vector<std::string>{std::to_string(kApplicationId)}) {
        // The table is kept in key order: read it from both ends, each way until the damage.
        for (const char* sql : {"SELECT key, kind, value FROM settings ORDER BY key",
                                "SELECT key, kind, value FROM settings ORDER BY key DESC"}) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) break;
            // The loop ends at the first error as well as at the last row. With keys a to f and
            // damage at c, the upward pass gives a and b, the downward pass f, e and d.
            while (sqlite3_step(st) == SQLITE_ROW) {
                const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                const bool known = kind && (std::strcmp(kind, "text") == 0 ||
                                            ((std::strcmp(kind, "bool") == 0 || std::strcmp(kind, "int") == 0) &&
                                             sqlite3_column_type(st, 2) == SQLITE_INTEGER));
                const void* key = sqlite3_column_blob(st, 0);
                // Skips rows whose kind is unknown, or whose bool or int is not stored as an
                // integer, rather than bringing garbage into the new store.
                if (!known || !key) continue;
                // emplace keeps the first entry, so a key reached from both ends is taken once.
                rows.emplace(std::string(static_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                             storedAt(st, 1));
            }
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return {rows.begin(), rows.end()};
}

// A waiting change is newer than the table and wins. One without a value is a removal not yet
// saved, so the key reads as absent even though its row still exists.
std::optional<SettingsStore::Stored> SettingsStore::readLocked(const std::string& key) {
    ensureOpenLocked();
    for (const auto& [k, value] : pending_)
        if (k == key) return value;
    if (!select_) return std::nullopt;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Stored> out;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        out = storedAt(select_, 0);
    } else if (rc != SQLITE_DONE) {
        logWarning("settings store: cannot read %s: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    // Ends the read, which stops after one row and would otherwise keep its snapshot open, and
    // makes the statement ready for the next bind. The value has been copied by then, as SQLite's
    // text pointers do not outlive the reset.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
}

// Writes one setting, or removes it when there is no value, on the open connection without
// touching pending_. Removing a key that has no row succeeds too.
bool SettingsStore::putLocked(const std::string& key, const std::optional<Stored>& value) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    if (!st) return false;
    // Indexed by the number of the Kind, so the order must follow that enum, and the words must be
    // those the table's CHECK allows.
    static const char* const kinds[] = {"bool", "int", "text"};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_text(st, 2, kinds[static_cast<int>(value->kind)], -1, SQLITE_STATIC);
        if (value->kind == Kind::Text)
            sqlite3_bind_text(st, 3, value->text.data(), static_cast<int>(value->text.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(st, 3, value->number);
    }
    if (beforeEachWrite_) beforeEachWrite_();
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        logWarning("settings store: cannot %s %s: %s", value ? "write" : "remove", key.c_str(),
                   sqlite3_errmsg(db_));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// Keeps at most one entry for a key, with the latest change last: a=1, b=2 followed by a=3 leaves
// b=2, a=3.
void SettingsStore::keepPendingLocked(const std::string& key, std::optional<Stored> value) {
    auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == key; });
    if (same != pending_.end()) pending_.erase(same);
    pending_.emplace_back(key, std::move(value));
}

// Returns whether nothing is left waiting, so an empty list gives true even for a store that
// cannot save. pending_ is cleared only after the commit, so a failure partway keeps the whole
// list for the next try. Must not run inside a transaction, since BEGIN does not nest.
bool SettingsStore::flushPendingLocked() {
    if (!durable_ || pending_.empty()) return pending_.empty();
    // Changes that waited together (the writes of one update, say) land together.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool landed = true;
    for (size_t i = 0; landed && i < pending_.size(); ++i) landed = putLocked(pending_[i].first, pending_[i].second);
    if (landed && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        pending_.clear();
        // Runs with mutex_ held, as at the other places that call this hook.
        if (committed_) committed_();
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Returns true if the change is in the file, or in the open transaction, whose commit is reported
// by inOneTransaction. The older changes are tried first, but a failure there does not stop this
// one from being tried alone.
bool SettingsStore::changeLocked(const std::string& key, std::optional<Stored> value) {
    if (!inTransaction_) flushPendingLocked();
    const bool landed = putLocked(key, value);
    if (landed && durable_) {
        // What was pending for this key is older than what just landed.
        auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == key; });
        if (same != pending_.end()) pending_.erase(same);
        // Outside a transaction SQLite commits each statement by itself, so the hook is due now;
        // inside one it waits for the common commit.
        if (!inTransaction_ && committed_) committed_();
        return true;
    }
    // In memory the change landed where reads find it; in a file it waits for the next write.
    // A transaction is kept or undone as a whole, so its failed writes are not kept.
    if (!landed && !inTransaction_) keepPendingLocked(key, std::move(value));
    return false;
}

// Gives the notice once for each spell of not saving. A saving store with nothing pending arms it
// again. While no callback is set the flag is not used up, so setCannotSaveNotice can deliver it
// late.
std::function<void()> SettingsStore::cannotSaveLocked() {
    const bool saving = durable_ && pending_.empty();
    if (saving) {
        noticeDue_ = true;
        return {};
    }
    if (!db_ || !noticeDue_ || !notice_) return {};
    noticeDue_ = false;
    return notice_;
}

void SettingsStore::call(const std::function<void()>& notice) {
    if (notice) notice();
}

// Hands out the news of a store moved aside once. If the store was opened before a callback was
// set, setDamagedNotice delivers it at once.
std::function<void()> SettingsStore::damagedNoticeLocked() {
    if (!damageUntold_ || !damagedNotice_) return {};
    damageUntold_ = false;
    return damagedNotice_;
}

void SettingsStore::setDamagedNotice(std::function<void()> notice) {
    std::function<void()> now;
    {
        std::lock_guard lock(mutex_);
        damagedNotice_ = std::move(notice);
        now = damagedNoticeLocked();
    }
    call(now);
}

void SettingsStore::setCannotSaveNotice(std::function<void()> notice) {
    std::function<void()> now;
    {
        std::lock_guard lock(mutex_);
        notice_ = std::move(notice);
        now = cannotSaveLocked();
    }
    call(now);
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    if (!s) return defaultValue;
    if (s->kind != Kind::Text) return s->number != 0;
    // Text that is not a recognised bool gives the default, not false.
    return parseBool(s->text).value_or(defaultValue);
}

// A stored bool reads as 1 or 0 and text is parsed. A number outside int gives the default rather
// than a cut-off value: on a 32-bit int, 3000000000 is not returned.
int SettingsStore::getInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    if (!s) return defaultValue;
    std::optional<int64_t> n;
    if (s->kind == Kind::Bool)
        n = s->number != 0 ? 1 : 0;
    else if (s->kind == Kind::Int)
        n = s->number;
    else
        n = parseWhole(s->text);
    return n && fitsInt(*n) ? static_cast<int>(*n) : defaultValue;
}

std::string SettingsStore::textOf(const Stored& s) {
    switch (s.kind) {
        case Kind::Bool:
            return s.number != 0 ? "true" : "false";
        case Kind::Int:
            return std::to_string(s.number);
        case Kind::Text:
            return s.text;
    }
    return s.text;
}

std::string SettingsStore::getText(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    return s ? textOf(*s) : defaultValue;
}

// Unlike getText, this tells a missing key from one that holds an empty text.
std::optional<std::string> SettingsStore::rawText(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    if (!s) return std::nullopt;
    return textOf(*s);
}

// Commits what `body` wrote if it returns true, and otherwise undoes all of it. Returns true only
// after the commit, so a body that wrote everything can still give false.
bool SettingsStore::inOneTransaction(const std::function<bool()>& body) {
    {
        std::lock_guard lock(mutex_);
        ensureOpenLocked();
        // Changes still waiting to be saved go first; while they cannot, neither can this.
        if (!db_ || !durable_ || !flushPendingLocked()) {
            logWarning("settings store: cannot begin a transaction: %s",
                       !db_ ? "not open" : "the store cannot save now");
            return false;
        }
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            logWarning("settings store: cannot begin a transaction: %s", sqlite3_errmsg(db_));
            return false;
        }
        inTransaction_ = true;
    }
    // The lock is released while the body runs, because the getters and setters it calls take
    // mutex_ themselves. inTransaction_ tells them not to begin another transaction, keep failed
    // writes or give notices.
    const bool wrote = body();
    std::lock_guard lock(mutex_);
    inTransaction_ = false;
    // The body may have closed the store, which ends the transaction with it.
    if (!db_) return false;
    if (wrote && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        if (committed_) committed_();
        return true;
    }
    if (wrote) logWarning("settings store: cannot commit: %s", sqlite3_errmsg(db_));
    // A failed write may have ended the transaction already; then there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Lists the keys as reads would see them, with the waiting changes applied: rows a and b, a
// pending removal of a and a pending c give b and c.
std::vector<std::string> SettingsStore::keys() {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    std::vector<std::string> found;
    sqlite3_stmt* st = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT key FROM settings", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            found.emplace_back(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
    } else if (db_) {
        logWarning("settings store: cannot list the keys: %s", sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
    for (const auto& [key, value] : pending_) {
        // Erased before it is added again, so a key both in the table and pending is listed once.
        std::erase(found, key);
        if (value) found.push_back(key);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool SettingsStore::has(const std::string& key) {
    std::lock_guard lock(mutex_);
    return readLocked(key).has_value();
}

bool SettingsStore::setBool(const std::string& key, bool value) {
    return change(key, Stored{Kind::Bool, value ? 1 : 0, {}});
}

bool SettingsStore::setInt(const std::string& key, int value) {
    return change(key, Stored{Kind::Int, value, {}});
}

bool SettingsStore::setText(const std::string& key, const std::string& value) {
    return change(key, Stored{Kind::Text, 0, value});
}

bool SettingsStore::remove(const std::string& key) { return change(key, std::nullopt); }

// Common path of the setters and remove, where no value means removal. No notice is picked inside
// a transaction, since whether its changes are saved is known only at the end.
bool SettingsStore::change(const std::string& key, std::optional<Stored> value) {
    std::function<void()> notice;
    bool landed = false;
    {
        std::lock_guard lock(mutex_);
        ensureOpenLocked();
        landed = changeLocked(key, std::move(value));
        if (!inTransaction_) notice = cannotSaveLocked();
    }
    call(notice);
    return landed;
}

void SettingsStore::limitPagesForTesting(int pages) {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    if (!db_) return;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 1073741823);
    execRows(db_, sql.c_str(), nullptr);
}

// The hook is called once for each commit that lands in a file, whether of a single change, a
// flush of waiting changes or a whole transaction. Changes to a memory store do not call it.
void SettingsStore::setCommittedHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    committed_ = std::move(hook);
}

// The hook runs in putLocked just before each statement is stepped, with mutex_ held, and so also
// for writes that then fail.
void SettingsStore::setBeforeEachWriteForTesting(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeEachWrite_ = std::move(hook);
}

}  // namespace engine

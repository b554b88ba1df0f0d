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
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Marks the file as ours ("NRVL"), so a foreign SQLite file is told apart from our own.
constexpr int kApplicationId = 0x4E52564C;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;
const char* const kFileName = "settings.sqlite";

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isCorruptCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string lower(std::string s) {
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

std::optional<int64_t> parseWhole(const std::string& text) {
    std::string t = trim(text);
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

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

// "<file>.corrupt-<n>" with the smallest n that is free; the journal files go along, so a
// stale journal is never played back into the fresh file.
std::string moveAside(const std::string& path) {
    const char* const sidecars[] = {"-wal", "-shm", "-journal"};
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        bool taken = fileExists(aside);
        for (const char* s : sidecars) taken = taken || fileExists(aside + s);
        if (taken) continue;
        if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
        for (const char* s : sidecars)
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
    return n > 0 && (n < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0);
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

SettingsStore::~SettingsStore() {
    closeLocked();
}

bool SettingsStore::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    closeLocked();
    return openLocked(path.empty() ? FileUtils::instance().getWritablePath() + kFileName : path);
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

void SettingsStore::ensureOpenLocked() {
    if (!db_) openLocked(FileUtils::instance().getWritablePath() + kFileName);
}

bool SettingsStore::openLocked(const std::string& path) {
    // A fresh --data-dir may not exist yet.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (!folder.empty() && !FileUtils::instance().isDirectoryExist(folder))
        FileUtils::instance().createDirectory(folder);
    std::string problem;
    OpenResult result = openFile(path, problem);
    if (result == OpenResult::Ok) return true;
    closeLocked();
    if (result == OpenResult::Corrupt) {
        std::string aside = moveAside(path);
        if (!aside.empty()) {
            logWarning(
                "settings store %s is unusable (%s); moved it aside to %s, starting from "
                "defaults",
                path.c_str(), problem.c_str(), aside.c_str());
            result = openFile(path, problem);
            if (result == OpenResult::Ok) return true;
            closeLocked();
        } else {
            logWarning("settings store %s is unusable (%s) and cannot be moved aside: %s",
                       path.c_str(), problem.c_str(), std::strerror(errno));
        }
    }
    logWarning("cannot open settings store %s (%s); settings last only until the game ends",
               path.c_str(), problem.c_str());
    openInMemory();
    return false;
}

SettingsStore::OpenResult SettingsStore::openFile(const std::string& path, std::string& problem) {
    if (path != ":memory:" && fileExists(path)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::access(path.c_str(), R_OK | W_OK) != 0) {
            problem = "not a readable and writable file";
            return OpenResult::Corrupt;
        }
        if (hasForeignHeader(path)) {
            problem = "not a database file";
            return OpenResult::Corrupt;
        }
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    path_ = path;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::vector<std::string> rows;
    rc = execRows(db_, "PRAGMA quick_check", &rows);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (rows.size() != 1 || rows[0] != "ok") {
        problem = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]);
        return OpenResult::Corrupt;
    }
    OpenResult schema = checkSchema(problem);
    if (schema != OpenResult::Ok) return schema;

    // WAL makes each commit a single sync; a read-only file keeps its journal mode.
    execRows(db_, "PRAGMA journal_mode=WAL", nullptr);
    execRows(db_, "PRAGMA synchronous=FULL", nullptr);
    if (!prepareStatements()) {
        problem = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    durable_ = true;
    return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::checkSchema(std::string& problem) {
    std::vector<std::string> tables, appId, version;
    int rc =
        execRows(db_, "SELECT name FROM sqlite_schema WHERE type IN ('table','view')", &tables);
    if (rc == SQLITE_OK) rc = execRows(db_, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = execRows(db_, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db_);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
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
    if (openFile(":memory:", ignored) != OpenResult::Ok) closeLocked();
    path_.clear();
    durable_ = false;
    warnedInMemory_ = false;
}

void SettingsStore::closeLocked() {
    for (sqlite3_stmt** st : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    durable_ = false;
}

std::optional<SettingsStore::Stored> SettingsStore::readLocked(const std::string& key) {
    ensureOpenLocked();
    if (!select_) return std::nullopt;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<Stored> out;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        const char* kind = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        Stored s{Kind::Text, 0, {}};
        if (kind && std::strcmp(kind, "bool") == 0) s.kind = Kind::Bool;
        if (kind && std::strcmp(kind, "int") == 0) s.kind = Kind::Int;
        if (s.kind == Kind::Text) {
            const unsigned char* t = sqlite3_column_text(select_, 1);
            int n = sqlite3_column_bytes(select_, 1);
            s.text.assign(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(n));
        } else {
            s.number = sqlite3_column_int64(select_, 1);
        }
        out = std::move(s);
    } else if (rc != SQLITE_DONE) {
        logWarning("settings store: cannot read %s: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
}

bool SettingsStore::writeLocked(const std::string& key, Kind kind, int64_t number,
                                const std::string& text) {
    ensureOpenLocked();
    if (!upsert_) return false;
    static const char* const kinds[] = {"bool", "int", "text"};
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, kinds[static_cast<int>(kind)], -1, SQLITE_STATIC);
    if (kind == Kind::Text)
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 3, number);
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE)
        logWarning("settings store: cannot write %s: %s", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE && durable();
}

bool SettingsStore::durable() {
    if (durable_) return true;
    if (!warnedInMemory_) {
        logWarning("settings store: this change lasts only until the game ends");
        warnedInMemory_ = true;
    }
    return false;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    if (!s) return defaultValue;
    if (s->kind != Kind::Text) return s->number != 0;
    return parseBool(s->text).value_or(defaultValue);
}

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

std::optional<std::string> SettingsStore::rawText(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto s = readLocked(key);
    if (!s) return std::nullopt;
    return textOf(*s);
}

bool SettingsStore::inOneTransaction(const std::function<bool()>& body) {
    {
        std::lock_guard lock(mutex_);
        ensureOpenLocked();
        if (!db_ || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            logWarning("settings store: cannot begin a transaction: %s",
                       db_ ? sqlite3_errmsg(db_) : "not open");
            return false;
        }
    }
    const bool wrote = body();
    std::lock_guard lock(mutex_);
    if (wrote && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return durable();
    if (wrote) logWarning("settings store: cannot commit: %s", sqlite3_errmsg(db_));
    // A failed write may have ended the transaction already; then there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SettingsStore::has(const std::string& key) {
    std::lock_guard lock(mutex_);
    return readLocked(key).has_value();
}

bool SettingsStore::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    return writeLocked(key, Kind::Bool, value ? 1 : 0, {});
}

bool SettingsStore::setInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    return writeLocked(key, Kind::Int, value, {});
}

bool SettingsStore::setText(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    return writeLocked(key, Kind::Text, 0, value);
}

bool SettingsStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    if (!delete_) return false;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE)
        logWarning("settings store: cannot remove %s: %s", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return rc == SQLITE_DONE && durable();
}

void SettingsStore::limitPagesForTesting(int pages) {
    std::lock_guard lock(mutex_);
    ensureOpenLocked();
    if (!db_) return;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 1073741823);
    execRows(db_, sql.c_str(), nullptr);
}

}  // namespace engine

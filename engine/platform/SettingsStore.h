#pragma once
// The key-value settings store: typed values (bool, 32-bit int, text) in one SQLite file in
// the writable path.
//
// Every write is its own transaction with a full sync, so it is on disk when the call
// returns; a failed write (disk full, read-only file) is logged, returns false and leaves the
// earlier value in place. One connection guarded by a mutex makes the store safe to use from
// a worker thread. A file that cannot be read and written, is not a database, fails the
// integrity check or has a foreign schema is moved aside to "<file>.corrupt-<n>" with a warning,
// and the store starts empty. When no file can be used at all the store lives in memory for the
// session and every write returns false.
//
// Reading a key stored with another type converts it as a player would expect:
//   getBool: an int is true when not 0; text "true"/"yes"/"on" or "false"/"no"/"off"
//            (any case), or a whole number, gives that; any other text gives the default.
//   getInt:  a bool gives 1 or 0; text holding a whole number in the 32-bit range (spaces
//            around it allowed) gives it; any other text gives the default.
//   getText: a bool gives "true" or "false"; an int its decimal form.
// rawText gives the stored value in the same text form as getText ("true"/"false" for a bool,
// "-12" for an int, text as it was stored), or nullopt when absent.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    static SettingsStore& instance();

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the store file; "" means the writable path + "settings.sqlite".
    // An open store is closed first. Returns false when the store could only be opened in
    // memory. Using the store before open() opens the default file.
    bool open(const std::string& path = "");
    void close();
    bool isOpen() const;
    std::string path() const;  // the file in use, "" when closed or in memory

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    std::string getText(const std::string& key, const std::string& defaultValue = "");

    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setText(const std::string& key, const std::string& value);

    // Runs `body` (which writes through this store) as one transaction: kept whole when it
    // returns true and the commit holds, rolled back otherwise, so a kill halfway leaves all
    // or nothing. Returns whether it was kept. Not for two threads writing at once.
    bool inOneTransaction(const std::function<bool()>& body);

    bool has(const std::string& key);
    bool remove(const std::string& key);
    std::optional<std::string> rawText(const std::string& key);

    // Caps the file at `pages` database pages, so tests can make writes fail as on a full
    // disk. 0 lifts the cap.
    void limitPagesForTesting(int pages);

private:
    enum class Kind { Bool, Int, Text };
    enum class OpenResult { Ok, Corrupt, Failed };
    struct Stored {
        Kind kind;
        int64_t number;
        std::string text;
    };

    void ensureOpenLocked();
    bool openLocked(const std::string& path);
    void closeLocked();
    OpenResult openFile(const std::string& path, std::string& problem);
    OpenResult checkSchema(std::string& problem);
    bool prepareStatements();
    void openInMemory();
    std::optional<Stored> readLocked(const std::string& key);
    bool writeLocked(const std::string& key, Kind kind, int64_t number, const std::string& text);
    bool durable();  // false (logged once) while the store lives in memory only
    static std::string textOf(const Stored& s);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string path_;
    bool durable_ = false;
    bool warnedInMemory_ = false;
};

}  // namespace engine

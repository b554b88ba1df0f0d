#pragma once
// The key-value settings store: typed values (bool, 32-bit int, text) in one SQLite file in
// the writable path.
//
// Every write is its own transaction with a full sync, so it is on disk when the call
// returns. A write that fails (disk full, read-only file or folder) is logged, returns false
// and is kept as pending: reads see it for the rest of the session, and each later write
// tries the pending ones again first, all in one transaction, so nothing is lost once there
// is room again and changes that waited together are saved together. One connection guarded
// by a mutex makes the store safe to use from a worker thread.
//
// Opening: an intact store that cannot be written (a read-only file, folder or file system,
// or no room for its journal) is opened read-only, so progress stays readable. Only a file
// that is truly not a store (not a regular file, not a database, failing the integrity check,
// a foreign schema) is moved aside to "<file>.corrupt-<n>" with a warning, and the store
// starts again from what of it can still be read: a damaged store of ours gives its settings
// in key order up to the damage, and from the last key back down to it. The damaged notice is
// then called once. When no file can be used at all the store lives in memory for the
// session. A file or an empty journal file that an open made and could not use, or that a
// read-only session made, is removed again. Whenever the store cannot save (opened read-only
// or in memory, or a write failed) it calls the cannot-save notice once, until a later write
// lands everything pending.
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
#include <utility>
#include <vector>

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

    // The store file a data folder holds: "settings.sqlite" in it, unless a locator set by the
    // game says where (a folder of several players' stores, say).
    static std::string fileIn(const std::string& folder);
    static void setFileLocator(std::function<std::string(const std::string& folder)> locator);

    // Opens (or creates) the store file; "" means fileIn(the writable path).
    // An open store is closed first. Returns whether it can save (false: opened read-only or
    // only in memory). Using the store before open() opens the default file.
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
    // Every key that holds a value, in byte order (changes not yet saved included).
    std::vector<std::string> keys();

    // Called once (on the thread that found it) when progress cannot be saved; again only after
    // the store could save everything once more. Set while the store already cannot save, it
    // is called at once. Empty to turn it off.
    void setCannotSaveNotice(std::function<void()> notice);
    // Called once when an open found the store damaged and set it aside, so the player can be
    // told that some progress could not be read. Set after that open, it is called at once.
    void setDamagedNotice(std::function<void()> notice);
    // Whether the last open gave a store that can save (false: read-only or in memory).
    bool canSave() const;
    bool isReadOnly() const;

    // Called (under the store's lock: it must not use the store) after each commit that
    // landed in the file, a single write's or a whole transaction's, so a platform that keeps
    // the file's folder elsewhere as well (a page's IndexedDB) can copy it there. Empty to
    // turn it off.
    void setCommittedHook(std::function<void()> hook);
    // Caps the file at `pages` database pages, so tests can make writes fail as on a full
    // disk. 0 lifts the cap.
    void limitPagesForTesting(int pages);
    // Called just before each row is written or removed in the file, so a test can stop the
    // process at any write. Empty to turn it off.
    void setBeforeEachWriteForTesting(std::function<void()> hook);

private:
    enum class Kind { Bool, Int, Text };
    enum class OpenResult { Ok, Corrupt, Failed };
    enum class Access { ReadWrite, ReadOnly, Immutable };
    struct Stored {
        Kind kind;
        int64_t number;
        std::string text;
    };

    void ensureOpenLocked();
    bool openLocked(const std::string& path);
    void closeLocked();
    OpenResult openFile(const std::string& path, Access access, std::string& problem);
    OpenResult checkSchema(std::string& problem);
    // The settings a damaged store file still gives, by key.
    static std::vector<std::pair<std::string, Stored>> salvage(const std::string& path);
    bool prepareStatements();
    void openInMemory();
    std::optional<Stored> readLocked(const std::string& key);
    bool change(const std::string& key, std::optional<Stored> value);
    bool changeLocked(const std::string& key, std::optional<Stored> value);
    // One row written (or, with no value, deleted) in the file; false when it did not land.
    bool putLocked(const std::string& key, const std::optional<Stored>& value);
    bool flushPendingLocked();
    // Keeps a change that did not land so reads see it and the next write tries it again.
    void keepPendingLocked(const std::string& key, std::optional<Stored> value);
    std::function<void()> cannotSaveLocked();  // the notice to call, when it is due
    std::function<void()> damagedNoticeLocked();
    // The value of a row whose kind and value are at `column` and the next one.
    static Stored storedAt(sqlite3_stmt* st, int column);
    static void call(const std::function<void()>& notice);
    static std::string textOf(const Stored& s);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string path_;
    std::vector<std::string> sidecarsAtOpen_;  // the journal files there before path_ was opened
    bool durable_ = false;    // a file opened for writing
    bool readOnly_ = false;   // a file opened read-only
    bool inTransaction_ = false;
    bool noticeDue_ = true;   // the cannot-save notice has not been given since the store last saved
    std::function<void()> notice_;
    bool damageUntold_ = false;  // an open set a damaged store aside and nobody was told yet
    std::function<void()> damagedNotice_;
    std::function<void()> beforeEachWrite_;
    std::function<void()> committed_;
    // Changes that did not reach the file, oldest first by key; no value means removed.
    std::vector<std::pair<std::string, std::optional<Stored>>> pending_;
};

}  // namespace engine

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Log;
using engine::SettingsStore;
using test_support::readFile;
using test_support::TempDir;

// Members are destroyed in reverse order, so the store goes before dir, the folder its file lies
// in.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        path = dir / "settings.sqlite";
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a store that
        // did not open.
        ASSERT_TRUE(store.open(path));
    }

    TempDir dir;
    std::string path;
    SettingsStore store;
};

// Reads one value straight from the file through a connection of its own.
std::optional<std::string> readWithOwnConnection(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Without the create flag a missing file is an error instead of a new empty database, so this
    // check cannot itself produce the file it looks for.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // If the table does not exist, st stays null; the bind and step calls then return an error
        // code and the result stays nullopt.
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text was copied into out before this, since SQLite's pointer dies with the
        // statement. Finalizing also has to precede the close, which is refused while a statement
        // is still alive.
        sqlite3_finalize(st);
    }
    // Outside the if because a failed open usually still yields a handle that must be released;
    // closing a null one does nothing.
    sqlite3_close(db);
    return out;
}

TEST_F(SettingsStoreTest, AbsentKeyGivesTheCallersDefault) {
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_FALSE(store.getBool("sound", false));
    EXPECT_EQ(store.getInt("best", 7), 7);
    EXPECT_EQ(store.getInt("best"), 0);
    EXPECT_EQ(store.getText("name", "Anak"), "Anak");
    EXPECT_EQ(store.getText("name"), "");
    // nullopt tells an absent key from a stored empty text, which getText without a default cannot
    // do.
    EXPECT_EQ(store.rawText("name"), std::nullopt);
    EXPECT_FALSE(store.has("name"));
    EXPECT_EQ(Log::warningCount(), 0u);
}

// Each row is read twice as a bool: equal results mean the value decided, false and then true
// means the default did. So "no" counts as false, while "Ahmad" and "" fall back. "99999999999" is
// true as a bool but does not fit an int, so getInt gives -1. A bool stored as true reads as 1,
// yet the text "TRUE" is no number.
TEST_F(SettingsStoreTest, ValuesReadBackAsStoredAndAcrossTypes) {
    enum class As { Bool, Int, Text };
    struct Case {
        As type;
        int number;         // written by setBool (as != 0) or setInt
        const char* text;   // written by setText
        bool asBool;        // read with the default false...
        bool asBoolOrTrue;  // ...and with true, which shows when the default is used
        int asInt;          // read with the default -1
        const char* raw;
    };
    // clang-format off
    const Case cases[] = {
        {As::Bool, 1,       nullptr,       true,  true,  1,       "true"},
        {As::Bool, 0,       nullptr,       false, false, 0,       "false"},
        {As::Int,  5,       nullptr,       true,  true,  5,       "5"},
        {As::Int,  0,       nullptr,       false, false, 0,       "0"},
        {As::Int,  -3,      nullptr,       true,  true,  -3,      "-3"},
        {As::Int,  INT_MAX, nullptr,       true,  true,  INT_MAX, "2147483647"},
        {As::Int,  INT_MIN, nullptr,       true,  true,  INT_MIN, "-2147483648"},
        {As::Text, 0,       " 12 ",        true,  true,  12,      " 12 "},
        {As::Text, 0,       "0",           false, false, 0,       "0"},
        {As::Text, 0,       "TRUE",        true,  true,  -1,      "TRUE"},
        {As::Text, 0,       "no",          false, false, -1,      "no"},
        {As::Text, 0,       "Ahmad",       false, true,  -1,      "Ahmad"},
        {As::Text, 0,       "",            false, true,  -1,      ""},
        {As::Text, 0,       "99999999999", true,  true,  -1,      "99999999999"},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        // Keys follow the row order from key0, and the checks after the loop rely on it: key2 is
        // the int 5 and key11 is "Ahmad". A row inserted earlier shifts both.
        std::string key = "key" + std::to_string(n++);
        SCOPED_TRACE(key + " holding " + c.raw);
        // Only the chosen branch is evaluated, so the null text of the Bool and Int rows does not
        // reach setText.
        bool written = c.type == As::Bool  ? store.setBool(key, c.number != 0)
                       : c.type == As::Int ? store.setInt(key, c.number)
                                           : store.setText(key, c.text);
        EXPECT_TRUE(written);
        EXPECT_TRUE(store.has(key));
        EXPECT_EQ(store.getBool(key, false), c.asBool);
        EXPECT_EQ(store.getBool(key, true), c.asBoolOrTrue);
        EXPECT_EQ(store.getInt(key, -1), c.asInt);
        EXPECT_EQ(store.getText(key, "default"), c.raw);
        EXPECT_EQ(store.rawText(key), c.raw);
    }
    // A later write of another type replaces the value and its type.
    store.setText("key2", "five");  // was the int 5
    EXPECT_EQ(store.getInt("key2", -1), -1);
    store.setBool("key11", true);  // was the text "Ahmad"
    EXPECT_EQ(store.rawText("key11"), "true");
    EXPECT_TRUE(store.remove("key11"));
    EXPECT_EQ(store.rawText("key11"), std::nullopt);
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(SettingsStoreTest, KeysAndValuesWithQuotesAreStoredLiterally) {
    // The last key is given its length, 3 + 1 + 6 = 10, because a plain literal would end at the
    // NUL and become just "nul".
    const std::string awkward[] = {
        "it's", "say \"hi\"",  "x'); DROP TABLE settings; --", "%s%n%d",
        "",     "nama_عربي_ü", std::string("nul\0inside", 10),
    };
    // Still reading 42 at the end shows that the key with DROP TABLE was taken as data and the
    // table survived.
    store.setInt("canary", 42);
    // All keys are written before any is read, so two keys stored as one would show up as a wrong
    // value.
    for (const auto& key : awkward) store.setText(key, key + "|value");
    for (const auto& key : awkward) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.rawText(key), key + "|value");
    }
    // Would be true if a key were cut at its first NUL byte.
    EXPECT_FALSE(store.has("nul"));
    EXPECT_EQ(store.getInt("canary"), 42);
    EXPECT_EQ(Log::warningCount(), 0u);
}

// The keys listed are those a read finds: saved ones, changes still waiting for room on the
// disk, and none removed since.
TEST_F(SettingsStoreTest, TheKeysListedAreThoseThatHoldAValue) {
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.setInt("level_2", 1));
    ASSERT_TRUE(store.setText("name", "Siti"));
    ASSERT_TRUE(store.setBool("music_off", true));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"level_2", "music_off", "name"}));

    store.limitPagesForTesting(1);
    EXPECT_FALSE(store.setText("note", std::string(20000, 'x')));
    store.remove("name");
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"level_2", "music_off", "note"}));
    store.limitPagesForTesting(0);
    EXPECT_TRUE(store.remove("level_2"));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"music_off", "note"}));
}

TEST_F(SettingsStoreTest, WritesAreOnDiskWhenTheCallReturns) {
    ASSERT_TRUE(store.setInt("best", 90));
    ASSERT_TRUE(store.setText("name", "Siti"));
    // Another connection sees them while the store is still open...
    EXPECT_EQ(readWithOwnConnection(path, "best"), "90");
    // ...and so does the sqlite3 program.
    std::string command = "sqlite3 '" + path + "' \"SELECT value FROM settings WHERE key='name'\"";
    std::FILE* tool = ::popen(command.c_str(), "r");
    ASSERT_NE(tool, nullptr);
    // Zero-filled, so the later comparison sees an empty string if the tool prints nothing.
    char line[64] = {};
    EXPECT_NE(std::fgets(line, sizeof line, tool), nullptr);
    // pclose gives the shell's status, so a missing sqlite3 program fails here too.
    EXPECT_EQ(::pclose(tool), 0);
    EXPECT_STREQ(line, "Siti\n");

    // A process that dies straight after its write, without closing, loses nothing.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a store of its own because an SQLite connection must not be carried
        // across a fork. It then leaves by _exit, which runs no destructors, so nothing gets a
        // chance to save on the way out.
        SettingsStore other;
        bool ok = other.open(path) && other.setBool("child", true) && other.getInt("best") == 90;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's store was open all along and must still see what another process wrote.
    EXPECT_TRUE(store.getBool("child"));

    store.close();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("best"), 90);
    EXPECT_EQ(reopened.getText("name"), "Siti");
    EXPECT_TRUE(reopened.getBool("child"));
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    store.close();
    std::string foreign = dir / "foreign.sqlite";
    {
        sqlite3* db = nullptr;
        sqlite3_open(foreign.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE scores(name TEXT, score INT); INSERT INTO scores VALUES('a', 1)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string healthy;
    {
        SettingsStore s;
        s.open(dir / "healthy.sqlite");
        s.setInt("best", 5);
        s.close();
        healthy = readFile(dir / "healthy.sqlite");
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", "this is not a database at all, just words\n"},
        {"one byte", "x"},
        {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
        {"truncated store", healthy.substr(0, 1500)},
        {"foreign schema", readFile(foreign)},
        {"a schema format from the future", healthy.substr(0, 44) + "\x7f\xff\xff\xff" + healthy.substr(48)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        std::filesystem::remove(path);
        dir.write("settings.sqlite", c.bytes);
        SettingsStore s;
        EXPECT_TRUE(s.open(path));
        EXPECT_FALSE(s.has("best"));
        EXPECT_TRUE(s.setInt("best", 1));
        EXPECT_EQ(s.getInt("best"), 1);
        s.close();

        std::string aside = path + ".corrupt-" + std::to_string(++n);
        EXPECT_EQ(readFile(aside), c.bytes);
        ASSERT_EQ(Log::warningCount(), 1u);
        EXPECT_NE(Log::warnings()[0].find(aside), std::string::npos) << Log::warnings()[0];
    }

    // Not even a file: a folder left where the store belongs.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside");
    SettingsStore s;
    EXPECT_TRUE(s.open(path));
    EXPECT_TRUE(s.setBool("sound", true));
    EXPECT_TRUE(
        std::filesystem::is_directory(path + ".corrupt-" + std::to_string(n + 1) + "/inside"));
}

// A damaged store is set aside as it was, and the new one starts from every setting it still
// gives: all keys but those on the damaged page, the first ones always among them.
TEST_F(SettingsStoreTest, ADamagedStoreKeepsWhatCanStillBeRead) {
    constexpr int kKeys = 600;  // several pages, written in key order so the pages follow it
    auto key = [](int i) {
        char name[8];
        std::snprintf(name, sizeof name, "k%03d", i);
        return std::string(name);
    };
    auto expected = [](int i) {
        return i % 3 == 0 ? std::to_string(i * 7) : i % 3 == 1 ? (i % 2 ? "true" : "false")
                                                              : "nilai " + std::to_string(i) + std::string(30, '.');
    };
    for (int i = 0; i < kKeys; ++i) {
        if (i % 3 == 0) store.setInt(key(i), i * 7);
        if (i % 3 == 1) store.setBool(key(i), i % 2);
        if (i % 3 == 2) store.setText(key(i), expected(i));
    }
    store.close();
    const std::string healthy = readFile(path);
    constexpr size_t kPage = 4096;
    const size_t pages = healthy.size() / kPage;
    ASSERT_GE(pages, 6u);  // the schema, the root and four leaves or more
    std::string middle = healthy;
    middle.replace(pages / 2 * kPage, kPage, kPage, '\x5a');
    struct Case {
        const char* name;
        std::string bytes;
        bool lastKeySurvives;
    };
    const Case cases[] = {
        {"truncated by its last page", healthy.substr(0, healthy.size() - kPage), false},
        {"a middle page overwritten", middle, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        dir.write("settings.sqlite", c.bytes);
        Log::clear();
        int told = 0;
        {
            SettingsStore s;
            s.setDamagedNotice([&] { ++told; });
            EXPECT_TRUE(s.open(path));
            EXPECT_EQ(told, 1);
            EXPECT_TRUE(s.setText("username", "Siti"));
        }
        EXPECT_EQ(readFile(path + ".corrupt-" + std::to_string(++n)), c.bytes);  // kept beside, as it was
        EXPECT_EQ(Log::warningCount(), 1u);

        // What was read is in the new file for good.
        SettingsStore again;
        again.setDamagedNotice([&] { ++told; });
        ASSERT_TRUE(again.open(path));
        EXPECT_EQ(told, 1);  // an intact store tells nothing
        EXPECT_EQ(again.getText("username"), "Siti");
        std::vector<int> lost;
        for (int i = 0; i < kKeys; ++i) {
            const auto raw = again.rawText(key(i));
            if (!raw) lost.push_back(i);
            else EXPECT_EQ(*raw, expected(i)) << key(i);
        }
        ASSERT_FALSE(lost.empty());
        EXPECT_EQ(lost.back() - lost.front() + 1, static_cast<int>(lost.size())) << "one run of keys lost";
        EXPECT_LT(lost.size(), static_cast<size_t>(kKeys) / 3) << "no more than one page";
        EXPECT_GT(lost.front(), 0);
        EXPECT_EQ(lost.back() < kKeys - 1, c.lastKeySurvives);
    }
}

TEST_F(SettingsStoreTest, ConcurrentWritesFromTwoThreadsAllLand) {
    constexpr int kWrites = 150;
    auto writer = [this](const std::string& prefix) {
        for (int i = 0; i < kWrites; ++i) {
            store.setInt(prefix + std::to_string(i), i);
            store.setInt("shared", i);
            store.getText("shared");
        }
    };
    // Each thread gets its own copy of the lambda, but both reach the same store through this, so
    // they must be joined before the test returns.
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    const std::string first = "a", second = "b";
    for (int i = 0; i < kWrites; ++i) {
        // The default -1 differs from every stored number, so a lost write shows even for i = 0.
        EXPECT_EQ(store.getInt(first + std::to_string(i), -1), i);
        EXPECT_EQ(store.getInt(second + std::to_string(i), -1), i);
    }
    // Each thread writes "shared" in rising order and ends with 149, so whichever write lands last
    // leaves 149.
    EXPECT_EQ(store.getInt("shared"), kWrites - 1);
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(SettingsStoreTest, AFailedWriteIsNeverReportedAsDoneAndIsSavedByTheNextOne) {
    int told = 0;
    store.setCannotSaveNotice([&] { ++told; });
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(store.setText("note", "short"));
    store.limitPagesForTesting(1);  // as full as a full disk
    // Long texts are compared with == so a failure does not print them.
    const std::string longNote(20000, 'x'), longerNote(20001, 'y');
    EXPECT_FALSE(store.setText("note", longNote));
    EXPECT_FALSE(store.setText("note", longerNote));
    EXPECT_EQ(told, 1);                                  // told once, not at every write
    EXPECT_TRUE(store.getText("note") == longerNote);    // the session goes on with it...
    EXPECT_EQ(readWithOwnConnection(path, "note"), "short");  // ...while the file keeps the last saved
    EXPECT_GE(Log::warningCount(), 1u);
    // A transaction cannot begin while earlier changes still find no room.
    EXPECT_FALSE(store.inOneTransaction([&] { return store.setInt("level", 1); }));
    // Unlike a plain failed write, which the session keeps, a refused transaction leaves nothing
    // behind in memory.
    EXPECT_FALSE(store.has("level"));

    store.limitPagesForTesting(0);
    EXPECT_TRUE(store.setInt("hint", 3));  // carries the waiting change along
    EXPECT_TRUE(readWithOwnConnection(path, "note") == longerNote);
    EXPECT_EQ(readWithOwnConnection(path, "hint"), "3");

    // Saving again re-arms the notice for the next time the disk fills.
    store.limitPagesForTesting(1);
    EXPECT_FALSE(store.setText("other", longNote));
    EXPECT_EQ(told, 2);
    store.limitPagesForTesting(0);
}

// Changes that waited for room land in one transaction: killed at any of their writes, the
// file holds all of them or none.
TEST_F(SettingsStoreTest, ChangesThatWaitedForRoomAreSavedTogether) {
    store.close();
    for (int at = 1; at <= 3; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        std::filesystem::remove(path);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int writes = 0, stopAt = 0;
            stopAt = at;
            SettingsStore s;
            s.open(path);
            s.limitPagesForTesting(1);
            const bool waiting = !s.setText("done0_0", std::string(9000, 'a')) && !s.setText("opened0_1", std::string(9000, 'b'));
            s.limitPagesForTesting(0);
            s.setBeforeEachWriteForTesting([] {
                if (++writes == stopAt) ::raise(SIGKILL);
            });
            s.setInt("hint", 3);
            ::_exit(waiting ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        const bool first = readWithOwnConnection(path, "done0_0").has_value();
        const bool second = readWithOwnConnection(path, "opened0_1").has_value();
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, at == 3);
    }
}

TEST_F(SettingsStoreTest, WithoutAUsableFileSettingsLastForTheSession) {
    store.close();
    // No folder can be created beneath a plain file, not even by root, so this path fails without
    // any special mount.
    std::string blocked = dir.write("plain-file", "x") + "/settings.sqlite";  // below a file
    SettingsStore s;
    int told = 0;
    // Set before open, because open itself gives the notice here.
    s.setCannotSaveNotice([&] { ++told; });
    EXPECT_FALSE(s.open(blocked));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(readFile(dir / "plain-file"), "x");
    EXPECT_FALSE(s.setInt("best", 3));  // not durable, so reported as failed...
    EXPECT_EQ(s.getInt("best"), 3);     // ...but the session still sees it
    EXPECT_EQ(s.path(), "");
    EXPECT_GE(Log::warningCount(), 1u);
    EXPECT_FALSE(s.inOneTransaction([&] { return s.setInt("best", 4); }));
    // No save has succeeded in between, so the notice was not armed again.
    EXPECT_EQ(told, 1);
}

// A small file system seen by this test's process only, so a read-only or full disk can be
// made for real (permission bits alone do not stop root). Empty when made, else the reason.
std::string mountPrivateTmpfs(const std::string& at, const char* options) {
    // The namespace belongs to the process, so it is set up once and later calls only mount. The
    // flag is set after both steps succeed; a failure is tried again next time.
    static bool ownNamespace = false;
    if (!ownNamespace) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
        // A new namespace inherits shared mounts, which would pass the tmpfs on to the rest of the
        // system; making them private, recursively from the root, prevents that.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private: ") + std::strerror(errno);
        ownNamespace = true;
    }
    std::filesystem::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return {};
}

bool remountReadOnly(const std::string& at, const char* options) {
    // A remount keeps the files already there and changes only how the file system may be used.
    return ::mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options) == 0;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    // directory_iterator promises no order; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

// Writes into `folder` until the file system is full.
void fill(const std::string& folder) {
    std::FILE* f = std::fopen((folder + "/filler").c_str(), "wb");
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(f);
    std::vector<char> block(4096, 'f');
    // Flushing after each block pushes it to the file system at once; otherwise stdio's buffer
    // could hide that the space has run out.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

// Unmounts at the end of the test, before the fixture's dir is destroyed. Declare it before the
// stores that use the disk, so they close first; MNT_DETACH still lets the unmount succeed if
// something is in use.
struct Mounted {
    std::string at;
    ~Mounted() {
        if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
};

TEST_F(SettingsStoreTest, AnIntactStoreOnAReadOnlyDiskIsReadAsItIsAndNeverMovedAside) {
    store.close();
    Mounted disk{dir / "disk"};
    if (std::string why = mountPrivateTmpfs(disk.at, "size=1m"); !why.empty()) GTEST_SKIP() << why;
    const std::string file = disk.at + "/settings.sqlite";
    {
        // The inner scope ends this store before the remount, which the kernel refuses while a
        // file is open for writing.
        SettingsStore s;
        ASSERT_TRUE(s.open(file));
        ASSERT_TRUE(s.setText("username", "Siti Nurhaliza"));
        ASSERT_TRUE(s.setInt("hint", 7));
    }
    const std::vector<std::string> before = filesIn(disk.at);
    ASSERT_TRUE(remountReadOnly(disk.at, "size=1m")) << std::strerror(errno);

    Log::clear();
    int told = 0;
    SettingsStore s;
    s.setCannotSaveNotice([&] { ++told; });
    // False means that changes cannot be saved, not that nothing was read: isReadOnly and a kept
    // path tell this case from the in-memory one below, where path is empty.
    EXPECT_FALSE(s.open(file));
    EXPECT_TRUE(s.isReadOnly());
    EXPECT_EQ(s.path(), file);
    EXPECT_EQ(s.getText("username"), "Siti Nurhaliza");
    EXPECT_EQ(s.getInt("hint"), 7);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(s.setInt("hint", 6));
    EXPECT_EQ(s.getInt("hint"), 6);  // the session stays consistent
    EXPECT_EQ(told, 1);
    s.close();
    EXPECT_EQ(filesIn(disk.at), before);  // nothing moved aside, nothing added

    // No store there yet: the session runs in memory and the folder stays as it was.
    SettingsStore fresh;
    EXPECT_FALSE(fresh.open(disk.at + "/other.sqlite"));
    EXPECT_FALSE(fresh.isReadOnly());
    EXPECT_EQ(fresh.path(), "");
    EXPECT_EQ(filesIn(disk.at), before);
}

// A store file that cannot be written in a folder that can: read as it stands, and once closed
// nothing (no journal, no shared-memory file) is left beside it.
TEST_F(SettingsStoreTest, AReadOnlyStoreFileIsReadAndLeavesNothingBesideIt) {
    store.close();
    Mounted disk{dir / "disk"};
    if (std::string why = mountPrivateTmpfs(disk.at, "size=1m"); !why.empty()) GTEST_SKIP() << why;
    const std::string file = disk.at + "/settings.sqlite";
    {
        SettingsStore s;
        ASSERT_TRUE(s.open(file));
        ASSERT_TRUE(s.setInt("hint", 7));
    }
    ASSERT_EQ(filesIn(disk.at), std::vector<std::string>{"settings.sqlite"});
    // Permission bits do not stop root: a read-only bind of the file onto itself does.
    Mounted readOnlyFile{file};
    ASSERT_EQ(::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        SettingsStore s;
        EXPECT_FALSE(s.open(file));
        EXPECT_TRUE(s.isReadOnly());
        EXPECT_EQ(s.getInt("hint"), 7);
        EXPECT_FALSE(s.setInt("hint", 6));
        s.close();
        EXPECT_EQ(filesIn(disk.at), std::vector<std::string>{"settings.sqlite"});
    }
}

TEST_F(SettingsStoreTest, AFullDiskKeepsNoEmptyFilesAtStartAndLosesNothingOnceThereIsRoom) {
    store.close();
    Mounted disk{dir / "disk"};
    if (std::string why = mountPrivateTmpfs(disk.at, "size=256k"); !why.empty()) GTEST_SKIP() << why;
    const std::string file = disk.at + "/settings.sqlite";

    fill(disk.at);
    {
        int told = 0;
        SettingsStore s;
        s.setCannotSaveNotice([&] { ++told; });
        EXPECT_FALSE(s.open(file));
        EXPECT_EQ(told, 1);
        EXPECT_EQ(filesIn(disk.at), std::vector<std::string>{"filler"});
    }
    std::filesystem::remove(disk.at + "/filler");

    SettingsStore s;
    ASSERT_TRUE(s.open(file));
    ASSERT_TRUE(s.setText("username", "Ahmad"));
    int told = 0;
    s.setCannotSaveNotice([&] { ++told; });
    fill(disk.at);
    const std::string story(120000, 'k');
    EXPECT_FALSE(s.setText("username", story));
    EXPECT_TRUE(s.getText("username") == story);
    EXPECT_EQ(told, 1);
    std::filesystem::remove(disk.at + "/filler");
    EXPECT_TRUE(s.setInt("hint", 2));
    s.close();
    {
        SettingsStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_TRUE(again.getText("username") == story);
        EXPECT_EQ(again.getInt("hint"), 2);
    }

    // A store that is there but finds the disk full when opened is read as it stands, and
    // leaves no empty journal or shared-memory file behind.
    for (const std::string& name : filesIn(disk.at)) std::filesystem::remove(disk.at + "/" + name);
    {
        SettingsStore small;
        ASSERT_TRUE(small.open(file));
        ASSERT_TRUE(small.setInt("hint", 2));
    }
    ASSERT_EQ(filesIn(disk.at), std::vector<std::string>{"settings.sqlite"});
    fill(disk.at);
    {
        SettingsStore full;
        EXPECT_FALSE(full.open(file));
        EXPECT_EQ(full.getInt("hint"), 2);
        EXPECT_FALSE(full.setInt("hint", 3));
    }
    EXPECT_EQ(filesIn(disk.at), (std::vector<std::string>{"filler", "settings.sqlite"}));
}

TEST_F(SettingsStoreTest, OpeningMakesTheDataFolder) {
    // Neither "fresh" nor "player" exists yet, so open has to create more than one level.
    std::string nested = dir / "fresh/player/settings.sqlite";
    SettingsStore s;
    ASSERT_TRUE(s.open(nested));
    EXPECT_TRUE(s.setBool("sound", false));
    EXPECT_EQ(s.path(), nested);
    EXPECT_TRUE(std::filesystem::exists(nested));
}

// The hook a page copies the store's folder with: once for each commit that put something in
// the file (a single write, a removal, a whole transaction), never for a write that failed or
// a transaction undone, and each time with the change already readable from the file.
TEST_F(SettingsStoreTest, TheCommittedHookFollowsEachChangeThatLanded) {
    int commits = 0;
    std::optional<std::string> seenInFile;
    store.setCommittedHook([&] {
        ++commits;
        seenInFile = readWithOwnConnection(path, "level_2");
    });
    ASSERT_TRUE(store.setInt("level_2", 3));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(seenInFile, "3");

    EXPECT_TRUE(store.inOneTransaction([&] { return store.setInt("level_2", 4) && store.setText("name", "Siti"); }));
    EXPECT_EQ(commits, 2) << "a transaction is one commit, however many writes it holds";
    EXPECT_EQ(seenInFile, "4");

    EXPECT_FALSE(store.inOneTransaction([&] { return store.setInt("level_2", 5) && false; }));
    EXPECT_EQ(commits, 2) << "an undone transaction";

    store.limitPagesForTesting(1);
    EXPECT_FALSE(store.setText("note", std::string(20000, 'x')));
    EXPECT_EQ(commits, 2) << "a write that did not land";
    store.limitPagesForTesting(0);

    EXPECT_TRUE(store.remove("name"));
    EXPECT_EQ(commits, 4) << "the write that waited lands first, then the removal";
}

}  // namespace

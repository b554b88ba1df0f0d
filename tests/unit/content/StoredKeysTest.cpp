/*
 * Checks the game's saved values through StoredKeys on a real SQLite file: defaults, key names,
 * resets, play counts and the life of a try-out. The plain tests use a fixture that opens a new
 * store for each one. The kill tests prepare a state, close the store and fork; the child opens
 * the file itself, starts an update and dies by SIGKILL at a chosen point, and the parent reopens
 * the file to see what survived. The store is a process-wide singleton, so it must be closed
 * before each fork: an SQLite connection must not be carried into a child process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <regex>

#include "content/StoredKeys.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

// Gives each test an empty store in its own folder. TearDown closes it before temp_ is destroyed.
class StoredKeysTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SettingsStore::instance().open(temp_ / "settings.sqlite"); }
    void TearDown() override { engine::SettingsStore::instance().close(); }
    test_support::TempDir temp_;
};

// Nothing is written first, so these are the values read when a key is absent.
TEST_F(StoredKeysTest, AFirstRunReadsEveryDefault) {
    EXPECT_EQ(StoredKeys::username(), "username");
    EXPECT_FALSE(StoredKeys::musicOff());
    EXPECT_EQ(StoredKeys::nyawa(), 5);
    EXPECT_EQ(StoredKeys::hint(), 20);
    EXPECT_FALSE(StoredKeys::udahKlikFb());
    EXPECT_FALSE(StoredKeys::udahKlikTwitter());
    EXPECT_FALSE(StoredKeys::done(0, 0));
    EXPECT_FALSE(StoredKeys::opened(3, 12));
    EXPECT_EQ(StoredKeys::latestPlay(2), "");
    EXPECT_EQ(StoredKeys::totalMain(2), 0);
    EXPECT_EQ(StoredKeys::tanggalUjian(), "00-00-0000");
    // The caller may pass its own fallback for a missing date, which then replaces "00-00-0000".
    EXPECT_EQ(StoredKeys::tanggalUjian(""), "");
    EXPECT_FALSE(StoredKeys::sedangUjian());
    EXPECT_EQ(StoredKeys::nilaiUjian(0), 0);
    EXPECT_EQ(StoredKeys::xmlUjian(0), "");
    EXPECT_EQ(StoredKeys::riwayatTryout(), "");
    EXPECT_EQ(StoredKeys::flappy(), 0);
}

// These names are what existing stores hold on disk, so changing one would make saved progress
// read as its default. They follow no single pattern: the score is "nilai_6_ujian", with an
// underscore before the index, and the record "xml2_ujian", without.
TEST_F(StoredKeysTest, BuiltKeysUsePlainDecimalIndices) {
    struct Case {
        std::string key, expected;
    };
    // The first entry names Case because the list's element type is deduced from it; the rest are
    // plain braces converted to that type.
    for (const Case& c : {Case{StoredKeys::doneKey(0, 0), "done0_0"}, {StoredKeys::doneKey(3, 12), "done3_12"},
                          {StoredKeys::openedKey(7, 40), "opened7_40"}, {StoredKeys::latestPlayKey(5), "latestplay_5"},
                          {StoredKeys::totalMainKey(1), "total_main_1"}, {StoredKeys::nilaiKey(6), "nilai_6_ujian"},
                          {StoredKeys::xmlKey(2), "xml2_ujian"}}) {
        EXPECT_EQ(c.key, c.expected);
    }
    StoredKeys::setDone(3, 12, true);
    // Read back by the literal key, which shows that the setter builds the same name as doneKey.
    EXPECT_EQ(engine::SettingsStore::instance().getBool("done3_12", false), true);
}

TEST_F(StoredKeysTest, DataResetClearsOnlySolvedFlagsAndReportsProgress) {
    // The table has 3 + 0 + 1 = 4 levels, so each one handled is a step of 25%. The unsolved level
    // (0,2) counts as a step too.
    std::vector<std::vector<int>> table{{1, 1, 0}, {}, {1}};
    StoredKeys::setDone(0, 0, true);
    StoredKeys::setDone(0, 1, true);
    StoredKeys::setDone(2, 0, true);
    StoredKeys::setOpened(0, 1, true);
    StoredKeys::setOpened(0, 2, true);
    StoredKeys::setUsername("Siti");
    StoredKeys::setNyawa(2);
    StoredKeys::setHint(7);
    StoredKeys::setMusicOff(true);
    StoredKeys::setLatestPlay(0, "01-02-2026");
    StoredKeys::setRiwayatTryout("<riwayat/>");
    StoredKeys::setFlappy(12);

    std::vector<std::string> progress;
    StoredKeys::resetSolved(table, [&](const std::string& text) { progress.push_back(text); });

    EXPECT_EQ(progress, (std::vector<std::string>{"Menghapus Data\n25%", "Menghapus Data\n50%",
                                                  "Menghapus Data\n75%", "Menghapus Data\n100%"}));
    // The caller's table is zeroed in place and keeps its shape, the empty row included.
    EXPECT_EQ(table, (std::vector<std::vector<int>>{{0, 0, 0}, {}, {0}}));
    EXPECT_FALSE(StoredKeys::done(0, 0) || StoredKeys::done(0, 1) || StoredKeys::done(2, 0));
    // Everything else stands, unlocked levels included.
    EXPECT_TRUE(StoredKeys::opened(0, 1) && StoredKeys::opened(0, 2));
    EXPECT_EQ(StoredKeys::username(), "Siti");
    EXPECT_EQ(StoredKeys::nyawa(), 2);
    EXPECT_EQ(StoredKeys::hint(), 7);
    EXPECT_TRUE(StoredKeys::musicOff());
    EXPECT_EQ(StoredKeys::latestPlay(0), "01-02-2026");
    EXPECT_EQ(StoredKeys::riwayatTryout(), "<riwayat/>");
    EXPECT_EQ(StoredKeys::flappy(), 12);
}

// A reset killed at any level leaves a whole store with every flag as it was, or all cleared.
TEST(StoredKeysReset, AKillAtAnyPointLeavesAllOrNothing) {
    // Three subjects of 30 levels make 90 progress calls, one for each level.
    constexpr int kSubjects = 3, kLevels = 30;
    // The fixed seed gives the same kill points on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The points are 1, 90 and 91. The callback is never called a 91st time, so that child
    // finishes the reset and dies at the raise after it.
    std::vector<int> killAt{1, kSubjects * kLevels, kSubjects * kLevels + 1};  // first, last, after
    for (int n = 0; n < 8; ++n)
        killAt.push_back(1 + static_cast<int>(random() % (kSubjects * kLevels)));
    for (int at : killAt) {
        SCOPED_TRACE("killed at level " + std::to_string(at));
        test_support::TempDir dir;
        const std::string file = dir / "settings.sqlite";
        auto& store = engine::SettingsStore::instance();
        store.open(file);
        for (int i = 0; i < kSubjects; ++i)
            for (int j = 0; j < kLevels; ++j) StoredKeys::setDone(i, j, true);
        store.close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens a connection of its own; the parent closed its one before the fork.
            engine::SettingsStore::instance().open(file);
            std::vector<std::vector<int>> table(kSubjects, std::vector<int>(kLevels, 1));
            int handled = 0;
            StoredKeys::resetSolved(table, [&](const std::string&) {
                // SIGKILL cannot be caught, so no destructor or rollback runs in the child. What
                // the parent reads depends only on what had reached the file.
                if (++handled == at) raise(SIGKILL);
            });
            raise(SIGKILL);  // after the whole reset
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        store.open(file);
        EXPECT_FALSE(std::filesystem::exists(file + ".corrupt-1"));  // whole: not moved aside
        int cleared = 0;
        for (int i = 0; i < kSubjects; ++i)
            for (int j = 0; j < kLevels; ++j) cleared += StoredKeys::done(i, j) ? 0 : 1;
        // Even a kill at 90, in the callback for the last level, must leave 0 cleared, since
        // nothing may be kept before the whole reset is. Only 91 gives 90 cleared.
        EXPECT_EQ(cleared, at > kSubjects * kLevels ? kSubjects * kLevels : 0);
        store.close();
    }
}

// Every update that changes several keys, killed just before each of its row writes in turn:
// read back, the store holds the update wholly done or not begun, never a half of it.
TEST(StoredKeysKill, AnUpdateKilledAtAnyWriteIsWhollyDoneOrNotBegun) {
    // The parent runs before and state, and the child runs update, so the three share nothing but
    // the store file.
    struct Update {
        const char* name;
        std::function<void()> before;         // the state it starts from
        std::function<void()> update;
        std::function<std::string()> state;  // every key it touches, as one text
    };
    // Writes two marks a level, so solved and open reads "do " and untouched reads "-- ". The
    // solving case reads five levels because solving level 3 also opens level 4.
    auto levels = [](int subject, int count) {
        std::string out;
        for (int j = 0; j < count; ++j)
            out += std::string(StoredKeys::done(subject, j) ? "d" : "-") + (StoredKeys::opened(subject, j) ? "o " : "- ");
        return out;
    };
    const Update updates[] = {
        {"a level solved", [] { StoredKeys::setOpened(1, 3, true); }, [] { StoredKeys::solveLevel(1, 3); },
         [&] { return levels(1, 5); }},
        {"a subject given up after game over",
         [] {
             // All six levels are open and every second one is solved, so a half-finished reset
             // shows up in either kind of flag.
             for (int j = 0; j < 6; ++j) {
                 StoredKeys::setOpened(2, j, true);
                 StoredKeys::setDone(2, j, j % 2 == 0);
             }
         },
         [] {
             // The reset takes the number of levels from the row's length, so row 2 must have the
             // six levels set up above.
             std::vector<std::vector<int>> table(3, std::vector<int>(6, 1));
             StoredKeys::resetSubject(2, table);
         },
         [&] { return levels(2, 6); }},
        {"a play begun from the level grid",
         [] {
             StoredKeys::setLatestPlay(0, "01-01-2020");
             StoredKeys::setTotalMain(0, 4);
         },
         [] { StoredKeys::notePlay(0, true); },
         [] { return StoredKeys::latestPlay(0) + " " + std::to_string(StoredKeys::totalMain(0)); }},
        {"an exam's result", [] { StoredKeys::storeExamResult(3, 40, "<lama/>"); },
         [] { StoredKeys::storeExamResult(3, 85, "<baru/>"); },
         [] { return StoredKeys::xmlUjian(3) + " " + std::to_string(StoredKeys::nilaiUjian(3)); }},
        {"a one-time reward", [] { StoredKeys::setHint(2); },
         [] { StoredKeys::takeOneTimeReward(StoredKeys::OneTimeReward::Follow, 7); },
         [] { return std::to_string(StoredKeys::hint()) + " " + std::to_string(StoredKeys::udahKlikTwitter()); }},
        {"a try-out begun", [] {}, [] { StoredKeys::beginTryoutIfIdle(5); },
         [] {
             return StoredKeys::tanggalUjian() + " " + std::to_string(StoredKeys::sedangUjian()) + " " +
                    std::to_string(StoredKeys::jenisUjian());
         }},
    };
    constexpr int kFinished = 7;
    auto& store = engine::SettingsStore::instance();
    for (const Update& u : updates) {
        SCOPED_TRACE(u.name);
        std::string before, after;
        // Runs the update in a child that dies just before its `killAt`-th write; gives whether
        // it finished first, and the state read back.
        auto run = [&](int killAt) {
            // A new folder for each run, so that what an earlier kill left behind cannot affect
            // this one.
            test_support::TempDir dir;
            const std::string file = dir / "settings.sqlite";
            store.open(file);
            u.before();
            before = u.state();
            store.close();
            const pid_t child = fork();
            if (child == 0) {
                // The hook captures nothing, so it reaches its counters as statics. They are
                // changed in the child alone, whose memory is a copy of the parent's.
                static int writes = 0, stopAt = 0;
                writes = 0;
                stopAt = killAt;
                engine::SettingsStore::instance().open(file);
                // Set after the open, so that writes made while opening are not counted.
                engine::SettingsStore::instance().setBeforeEachWriteForTesting([] {
                    if (++writes == stopAt) raise(SIGKILL);
                });
                u.update();
                _exit(kFinished);  // no close: as abrupt as a kill, once the update returned
            }
            int status = 0;
            waitpid(child, &status, 0);
            store.open(file);
            const std::string state = u.state();
            store.close();
            // A normal exit with the agreed code means the update returned; death by the signal
            // means it was cut short.
            return std::pair{WIFEXITED(status) && WEXITSTATUS(status) == kFinished, state};
        };
        // No update reaches INT_MAX writes, so this run is never killed and gives the finished
        // state to compare with.
        after = run(INT_MAX).second;
        // If the two states were equal, the check for a half-done update could not fail.
        ASSERT_NE(before, after);
        int kills = 0;
        std::vector<int> halfDone;
        // Moves the kill one write later each time until the update gets through. With two writes
        // it is killed at 1 and 2 and finishes at 3, which makes two kills.
        for (int at = 1;; ++at) {
            const auto [finished, state] = run(at);
            if (finished) {
                EXPECT_EQ(state, after);
                break;
            }
            ++kills;
            // Collected rather than asserted, so that one failure lists all the writes that leave
            // a half-done state.
            if (state != before && state != after) halfDone.push_back(at);
            // Ends the loop if the child never manages to finish.
            ASSERT_LT(at, 100);
        }
        EXPECT_GE(kills, 2);  // the kills fell inside the update
        EXPECT_EQ(halfDone, std::vector<int>{}) << "half done after a kill at these writes";
    }
}

// A new play adds one, but INT_MAX stays as it is, since adding to it would overflow. A negative
// count is treated as zero, so -7 becomes 1. Going on to the next question leaves the count alone.
TEST_F(StoredKeysTest, APlayFromTheGridCountsOnceAndTheCountHoldsAtTheLargestInt) {
    struct Case {
        std::optional<int> stored;  // nothing: never played
        bool newPlay;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, true, 1}, {3, true, 4},        {3, false, 3},   {INT_MAX - 1, true, INT_MAX},
        {INT_MAX, true, INT_MAX}, {-7, true, 1},     {INT_MIN, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.value_or(0)) + (c.newPlay ? " new play" : " next question"));
        // Both keys are removed, so the case without a stored value really has none and the date
        // checked below comes from this call.
        engine::SettingsStore::instance().remove(StoredKeys::totalMainKey(0));
        engine::SettingsStore::instance().remove(StoredKeys::latestPlayKey(0));
        if (c.stored) StoredKeys::setTotalMain(0, *c.stored);
        EXPECT_TRUE(StoredKeys::notePlay(0, c.newPlay));
        EXPECT_EQ(StoredKeys::totalMain(0), c.expected);
        // The date is written for a next question as well as for a new play.
        EXPECT_EQ(StoredKeys::latestPlay(0), StoredKeys::today(StoredKeys::kShortDate));
    }
    // A count tampered into text that is no number starts again from nothing.
    engine::SettingsStore::instance().setText(StoredKeys::totalMainKey(1), "banyak");
    // The text reads as 0, so one new play makes it 1.
    StoredKeys::notePlay(1, true);
    EXPECT_EQ(StoredKeys::totalMain(1), 1);
}

// Where nothing can be saved (the store lives in memory), an update is not dropped with its
// transaction: the session still sees every one of its keys.
TEST_F(StoredKeysTest, AnUpdateTheStoreCannotSaveStillShowsForTheSession) {
    auto& store = engine::SettingsStore::instance();
    // The path runs through a regular file, so no folder can be made there and the open fails. The
    // store still takes values afterwards, in memory.
    ASSERT_FALSE(store.open(temp_.write("a-file", "x") + "/settings.sqlite"));
    StoredKeys::setTotalMain(1, 2);
    // False here means "not saved", not "not done": the checks below find each value in place.
    EXPECT_FALSE(StoredKeys::solveLevel(1, 4));
    EXPECT_FALSE(StoredKeys::notePlay(1, true));
    EXPECT_TRUE(StoredKeys::done(1, 4));
    EXPECT_TRUE(StoredKeys::opened(1, 5));
    EXPECT_EQ(StoredKeys::totalMain(1), 3);
    EXPECT_EQ(StoredKeys::latestPlay(1), StoredKeys::today(StoredKeys::kShortDate));
}

// One level of three is 33.3% and two are 66.6%, shown as 33 and 66, while the last reaches a full
// 100. With no levels the callback is not called, so there is no total of zero to divide by.
TEST_F(StoredKeysTest, ProgressRoundsDownAndAnEmptyTableReportsNothing) {
    std::vector<std::vector<int>> three{{1, 1, 1}};
    std::vector<std::string> progress;
    StoredKeys::resetSolved(three, [&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(progress, (std::vector<std::string>{"Menghapus Data\n33%", "Menghapus Data\n66%", "Menghapus Data\n100%"}));
    std::vector<std::vector<int>> none{{}, {}};
    progress.clear();
    StoredKeys::resetSolved(none, [&](const std::string& text) { progress.push_back(text); });
    EXPECT_TRUE(progress.empty());
}

// Unlike resetSolved, this clears the opened flags too, and touches one subject only.
TEST_F(StoredKeysTest, GivingUpLocksAndUnsolvesOneSubject) {
    std::vector<std::vector<int>> table{{1, 1}, {1, 0, 1}};
    for (int j = 0; j < 3; ++j) {
        StoredKeys::setOpened(1, j, true);
        StoredKeys::setDone(1, j, j != 1);
    }
    StoredKeys::setDone(0, 0, true);
    StoredKeys::resetSubject(1, table);
    for (int j = 0; j < 3; ++j) {
        EXPECT_FALSE(StoredKeys::opened(1, j)) << j;
        EXPECT_FALSE(StoredKeys::done(1, j)) << j;
    }
    // Row 0 keeps its ones, and the solved flag stored for subject 0 survives as well.
    EXPECT_EQ(table, (std::vector<std::vector<int>>{{1, 1}, {0, 0, 0}}));
    EXPECT_TRUE(StoredKeys::done(0, 0));
    StoredKeys::resetSubject(9, table);  // no such subject: nothing happens
    StoredKeys::resetSubject(-1, table);
}

TEST_F(StoredKeysTest, HistoryEntriesAndTryoutCompletion) {
    // Each score's tag is the subject's index, in order. The date is escaped, as the next check
    // shows, so that it cannot break the markup around it.
    EXPECT_EQ(StoredKeys::historyEntry("05 March 2026", {85, 100}),
              "<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0><1>100</1></mapel></riwayat>");
    EXPECT_EQ(StoredKeys::historyEntry("a<b&c", {}), "<riwayat><tanggal>a&lt;b&amp;c</tanggal><mapel></mapel></riwayat>");

    StoredKeys::setSedangUjian(true);
    StoredKeys::setTanggalUjian("05 March 2026");
    StoredKeys::setNilaiUjian(0, 85);
    StoredKeys::setNilaiUjian(1, 0);  // finished with 0 counts as not taken
    StoredKeys::setXmlUjian(0, "<soal/>");
    // One score is still 0, so the try-out stays open and nothing is written to the history.
    EXPECT_FALSE(StoredKeys::completeTryout(2));
    EXPECT_TRUE(StoredKeys::sedangUjian());
    EXPECT_EQ(StoredKeys::riwayatTryout(), "");

    StoredKeys::setNilaiUjian(1, 40);
    const std::string first = "<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0><1>40</1></mapel></riwayat>";
    // Gives back the entry it appended, or nothing if the try-out could not be closed.
    EXPECT_EQ(StoredKeys::completeTryout(2), first);
    EXPECT_FALSE(StoredKeys::sedangUjian());
    EXPECT_EQ(StoredKeys::tanggalUjian(), "00-00-0000");
    EXPECT_EQ(StoredKeys::nilaiUjian(0), 0);
    EXPECT_EQ(StoredKeys::nilaiUjian(1), 0);
    EXPECT_EQ(StoredKeys::xmlUjian(0), "<soal/>");  // left for the next try-out to overwrite
    EXPECT_EQ(StoredKeys::riwayatTryout(), first);
    EXPECT_FALSE(StoredKeys::completeTryout(2));  // the scores are cleared: no second entry
    EXPECT_EQ(StoredKeys::riwayatTryout(), first);

    // A second try-out appends, oldest first.
    StoredKeys::setTanggalUjian("06 March 2026");
    // The under-way flag is not set again here, yet the close succeeds: it is decided by the
    // scores, not by the flag.
    StoredKeys::setNilaiUjian(0, 10);
    StoredKeys::setNilaiUjian(1, 20);
    EXPECT_TRUE(StoredKeys::completeTryout(2));
    EXPECT_EQ(StoredKeys::riwayatTryout().substr(0, first.size()), first);
    EXPECT_NE(StoredKeys::riwayatTryout().find("<tanggal>06 March 2026</tanggal><mapel><0>10</0><1>20</1>"),
              std::string::npos);
    // With no subjects there is nothing to close, although no score is missing.
    EXPECT_FALSE(StoredKeys::completeTryout(0));
}

TEST_F(StoredKeysTest, ATryoutWithoutADateOrWithASubjectWithoutQuestionsStillCloses) {
    StoredKeys::setNilaiUjian(0, 70);
    // No "tanggal_ujian" stored: the entry's date is empty, not today's.
    EXPECT_FALSE(StoredKeys::completeTryout(2));
    // The second argument lists subjects that have no questions. Their score of 0 does not hold
    // the close back and is recorded as 0, but at least one other subject must have been taken.
    EXPECT_EQ(StoredKeys::completeTryout(2, {1}),
              "<riwayat><tanggal></tanggal><mapel><0>70</0><1>0</1></mapel></riwayat>");
    // Only subjects without questions: nothing to close.
    EXPECT_FALSE(StoredKeys::completeTryout(2, {0, 1}));
}

// The close is one transaction: an app killed at any of its writes keeps the try-out
// under way whole, and the next close appends it once.
TEST_F(StoredKeysTest, ATryoutCloseKilledBetweenItsWritesIsNeitherLostNorKeptTwice) {
    auto& store = engine::SettingsStore::instance();
    // Taken while the store is open; the child and the parent both reopen this file after the
    // close.
    const std::string file = store.path();
    constexpr int kSubjects = 3;
    // Three subjects give 3 + 3 = 6 writes, so each stop from 1 to 6 falls inside the close.
    for (int at = 1; at <= kSubjects + 3; ++at) {  // the history, the flag, the date, each score
        SCOPED_TRACE(at);
        // The previous round ended with a completed close, so the history, flag, date and scores
        // are all set afresh.
        StoredKeys::setRiwayatTryout("");
        StoredKeys::setSedangUjian(true);
        StoredKeys::setTanggalUjian("07 March 2026");
        // Scores of 50, 51 and 52 differ, so a lost or swapped one would be seen.
        for (int i = 0; i < kSubjects; ++i) StoredKeys::setNilaiUjian(i, 50 + i);
        store.close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The parent never changes this, so each child starts counting from zero.
            static int writes = 0;
            static int stopAt = 0;
            stopAt = at;
            engine::SettingsStore::instance().open(file);
            engine::SettingsStore::instance().setBeforeEachWriteForTesting([] {
                if (++writes == stopAt) raise(SIGKILL);
            });
            StoredKeys::completeTryout(kSubjects);
            _exit(3);  // never reached: every stop lies inside the close
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        store.open(file);
        EXPECT_EQ(StoredKeys::riwayatTryout(), "");
        EXPECT_TRUE(StoredKeys::sedangUjian());
        EXPECT_EQ(StoredKeys::tanggalUjian(), "07 March 2026");
        for (int i = 0; i < kSubjects; ++i) EXPECT_EQ(StoredKeys::nilaiUjian(i), 50 + i);
        // The try-out survived whole, so this close succeeds and writes one entry. The call after
        // it finds the scores cleared and adds nothing.
        ASSERT_TRUE(StoredKeys::completeTryout(kSubjects));
        EXPECT_FALSE(StoredKeys::completeTryout(kSubjects));
        EXPECT_EQ(StoredKeys::riwayatTryout(),
                  "<riwayat><tanggal>07 March 2026</tanggal><mapel><0>50</0><1>51</1><2>52</2></mapel></riwayat>");
    }
}

// The score and its record are saved together or not at all. The try-out's date and subject are
// set by the first exam and kept until the try-out closes.
TEST_F(StoredKeysTest, AnExamResultKeepsItsRecordBesideItsScoreAndTheFirstExamDatesTheTryout) {
    EXPECT_TRUE(StoredKeys::storeExamResult(2, 85, "<hasil/>"));
    EXPECT_EQ(StoredKeys::nilaiUjian(2), 85);
    EXPECT_EQ(StoredKeys::xmlUjian(2), "<hasil/>");
    // A store that cannot keep the writes keeps neither.
    engine::SettingsStore::instance().limitPagesForTesting(1);
    // With the page limit set, a record of 20,000 characters cannot fit. The score of 40 is small,
    // but must be given up along with it.
    EXPECT_FALSE(StoredKeys::storeExamResult(2, 40, std::string(20000, 'x')));
    engine::SettingsStore::instance().limitPagesForTesting(0);
    EXPECT_EQ(StoredKeys::nilaiUjian(2), 85);
    EXPECT_EQ(StoredKeys::xmlUjian(2), "<hasil/>");

    EXPECT_TRUE(StoredKeys::beginTryoutIfIdle(4));
    const std::string date = StoredKeys::tanggalUjian();
    EXPECT_EQ(date, StoredKeys::today(StoredKeys::kLongDate));
    EXPECT_TRUE(StoredKeys::sedangUjian());
    EXPECT_EQ(StoredKeys::jenisUjian(), 4);
    // Later subjects of the same try-out keep the first one's date and subject.
    StoredKeys::setTanggalUjian("01 January 2026");
    // False means a try-out was already under way. The date was changed by hand just above, so a
    // call that wrote today's date again would be noticed.
    EXPECT_FALSE(StoredKeys::beginTryoutIfIdle(1));
    EXPECT_EQ(StoredKeys::tanggalUjian(), "01 January 2026");
    EXPECT_EQ(StoredKeys::jenisUjian(), 4);
}

// The short form is all digits, as in "01-02-2026", and the long one spells out an English month,
// as in "05 March 2026". The day takes two digits in both.
TEST_F(StoredKeysTest, TheTwoDateFormats) {
    EXPECT_TRUE(std::regex_match(StoredKeys::today(StoredKeys::kShortDate), std::regex(R"(\d\d-\d\d-\d{4})")));
    EXPECT_TRUE(std::regex_match(StoredKeys::today(StoredKeys::kLongDate),
                                 std::regex(R"(\d\d (January|February|March|April|May|June|July|August|September|October|November|December) \d{4})")));
}

}  // namespace

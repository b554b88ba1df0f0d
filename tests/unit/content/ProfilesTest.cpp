#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>

#include "content/Profiles.h"
#include "content/StoredKeys.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoreFiles.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Keys = std::map<std::string, std::string>;

// Every key of the open store with its value as text.
Keys everyKey() {
    auto& store = engine::SettingsStore::instance();
    Keys keys;
    for (const std::string& key : store.keys()) keys[key] = store.rawText(key).value_or("?");
    return keys;
}

// A store from before profiles, as a child who has played a while leaves it: solved levels,
// help spent, a try-out under way with one subject's answers, and two finished try-outs.
Keys writeLegacyStore(const std::string& dataDir) {
    auto& store = engine::SettingsStore::instance();
    store.open(dataDir + "settings.sqlite");
    StoredKeys::setUsername("Siti Aisyah");
    for (int j = 0; j < 12; ++j) StoredKeys::solveLevel(2, j);
    StoredKeys::setHint(7);
    StoredKeys::setMusicOff(true);
    StoredKeys::setLatestPlay(2, "03-01-2027");
    StoredKeys::beginTryoutIfIdle(1);
    StoredKeys::storeExamResult(1, 85, "<ujian><soal>1</soal></ujian>");
    StoredKeys::setRiwayatTryout(StoredKeys::historyEntry("01 January 2027", {80, 90, 70}) +
                                 StoredKeys::historyEntry("02 January 2027", {60, 75, 95}));
    StoredKeys::setFlappy(31);
    Keys keys = everyKey();
    store.close();
    return keys;
}

class ProfilesTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::StoreFiles::setBeforeEachWriteForTesting({});
        engine::SettingsStore::instance().close();
    }
    test_support::TempDir dir_;
};

TEST_F(ProfilesTest, AFreshDeviceStartsStraightOnOneProfile) {
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    ASSERT_EQ(Profiles::all().size(), 1u);
    EXPECT_FALSE(Profiles::chooserDue());
    StoredKeys::setHint(3);
    EXPECT_EQ(engine::SettingsStore::instance().path(), Profiles::storeFile(Profiles::current()->id));
    EXPECT_TRUE(fs::exists(Profiles::listFile(dir_.path())));
    EXPECT_FALSE(fs::exists(dir_ / "settings.sqlite"));
}

TEST_F(ProfilesTest, AnUpgradeMovesEveryKeyOfAPopulatedStoreIntoTheFirstProfile) {
    const Keys before = writeLegacyStore(dir_.path());
    ASSERT_GT(before.size(), 20u);
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    EXPECT_EQ(everyKey(), before);
    ASSERT_NE(Profiles::current(), nullptr);
    EXPECT_EQ(Profiles::current()->name, "Siti Aisyah");
    EXPECT_FALSE(fs::exists(dir_ / "settings.sqlite"));
    EXPECT_FALSE(Profiles::chooserDue());
    // The next start reads the profile as it is and moves nothing again.
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    EXPECT_EQ(everyKey(), before);
    EXPECT_EQ(Profiles::all().size(), 1u);
}

// The move killed just before each of its disk writes in turn, then started again: every key
// is there, once, in the one profile, and the old store is gone.
TEST_F(ProfilesTest, AnUpgradeKilledAtAnyWriteIsFinishedByTheNextStart) {
    constexpr int kFinished = 7;
    int kills = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed before write " + std::to_string(at));
        test_support::TempDir dir;
        const Keys before = writeLegacyStore(dir.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int writes = 0, stopAt = 0;
            writes = 0;
            stopAt = at;
            engine::StoreFiles::setBeforeEachWriteForTesting([] {
                if (++writes == stopAt) raise(SIGKILL);
            });
            engine::SettingsStore::instance().setBeforeEachWriteForTesting([] {
                if (++writes == stopAt) raise(SIGKILL);
            });
            Profiles::startUp(dir.path());
            _exit(kFinished);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == kFinished;
        ASSERT_TRUE(Profiles::startUp(dir.path()));
        EXPECT_EQ(everyKey(), before);
        EXPECT_EQ(Profiles::all().size(), 1u);
        EXPECT_FALSE(fs::exists(dir / "settings.sqlite"));
        engine::SettingsStore::instance().close();
        if (finished) break;
        ++kills;
        ASSERT_LT(at, 50);
    }
    EXPECT_GE(kills, 4);  // the folder, the copy, its rename, the list, the old store's removal
}

// Only the store the list says it moved is removed: one that turns up later (put back from a
// backup, say) is somebody's progress and stays where it is.
TEST_F(ProfilesTest, AnOldStoreThatWasNeverMovedIsLeftAlone) {
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    StoredKeys::setHint(6);
    engine::SettingsStore::instance().close();
    const Keys legacy = writeLegacyStore(dir_.path());
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    EXPECT_TRUE(fs::exists(dir_ / "settings.sqlite"));
    EXPECT_EQ(StoredKeys::hint(), 6);  // the profile plays on as it was
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(dir_ / "settings.sqlite");
    EXPECT_EQ(everyKey(), legacy);
}

TEST_F(ProfilesTest, TwoChildrenKeepSeparateProgressAcrossARestart) {
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    const int ani = Profiles::current()->id;
    StoredKeys::setUsername("Ani");
    StoredKeys::solveLevel(0, 0);
    const auto budi = Profiles::add("Budi", 4);
    ASSERT_TRUE(budi);
    ASSERT_TRUE(Profiles::switchTo(*budi));
    EXPECT_EQ(StoredKeys::username(), "Budi");
    EXPECT_FALSE(StoredKeys::done(0, 0));
    StoredKeys::solveLevel(3, 0);
    StoredKeys::setHint(2);

    engine::SettingsStore::instance().close();
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    EXPECT_TRUE(Profiles::chooserDue());
    EXPECT_EQ(Profiles::current()->id, *budi);  // who played last
    EXPECT_EQ(Profiles::current()->avatar, 4);
    EXPECT_TRUE(StoredKeys::done(3, 0));
    ASSERT_TRUE(Profiles::switchTo(ani));
    EXPECT_EQ(Profiles::current()->name, "Ani");
    EXPECT_TRUE(StoredKeys::done(0, 0));
    EXPECT_FALSE(StoredKeys::done(3, 0));
    EXPECT_EQ(StoredKeys::hint(), 20);
}

TEST_F(ProfilesTest, ANamedProfileIsFoundOrMadeAndNoMoreThanEightExist) {
    ASSERT_TRUE(Profiles::startUp(dir_.path(), "Zahra"));
    EXPECT_EQ(Profiles::current()->name, "Zahra");
    EXPECT_EQ(StoredKeys::username(), "Zahra");
    EXPECT_EQ(Profiles::all().size(), 2u);  // the first profile, then Zahra's
    StoredKeys::setFlappy(9);
    const int zahra = Profiles::current()->id;
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(Profiles::startUp(dir_.path(), "Zahra"));
    EXPECT_EQ(Profiles::current()->id, zahra);
    EXPECT_EQ(StoredKeys::flappy(), 9);
    for (int i = 3; i <= Profiles::kMaxProfiles; ++i) ASSERT_TRUE(Profiles::add("Anak " + std::to_string(i), 1));
    EXPECT_FALSE(Profiles::add("Satu lagi", 1));
    EXPECT_EQ(Profiles::all().size(), static_cast<size_t>(Profiles::kMaxProfiles));
}

TEST_F(ProfilesTest, RenamingTheChildRenamesTheProfile) {
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    StoredKeys::setUsername("Fatimah\nAz-Zahra");
    engine::SettingsStore::instance().close();
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    EXPECT_EQ(Profiles::current()->name, "Fatimah Az-Zahra");  // the list keeps one line a name
    EXPECT_EQ(StoredKeys::username(), "Fatimah\nAz-Zahra");    // the store keeps it as typed
}

// A deletion killed at any write: the profile is either listed with its whole store, or gone
// with its folder, never listed without its progress; the other child's store is untouched.
TEST_F(ProfilesTest, ADeletionKilledAtAnyWriteNeverLeavesAProfileWithoutItsStore) {
    constexpr int kFinished = 7;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed before write " + std::to_string(at));
        test_support::TempDir dir;
        ASSERT_TRUE(Profiles::startUp(dir.path()));
        StoredKeys::setUsername("Ani");
        StoredKeys::setHint(4);
        const auto budi = Profiles::add("Budi", 2);
        ASSERT_TRUE(budi);
        ASSERT_TRUE(Profiles::switchTo(*budi));
        StoredKeys::setHint(11);
        engine::SettingsStore::instance().close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static int writes = 0, stopAt = 0;
            writes = 0;
            stopAt = at;
            Profiles::startUp(dir.path());
            engine::StoreFiles::setBeforeEachWriteForTesting([] {
                if (++writes == stopAt) raise(SIGKILL);
            });
            Profiles::remove(*budi);
            _exit(kFinished);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == kFinished;
        ASSERT_TRUE(Profiles::startUp(dir.path()));
        bool listed = false;
        for (const Profile& p : Profiles::all()) listed = listed || p.id == *budi;
        if (listed) {
            ASSERT_TRUE(Profiles::switchTo(*budi));
            EXPECT_EQ(StoredKeys::hint(), 11);
        } else {
            EXPECT_FALSE(fs::exists(fs::path(Profiles::storeFile(*budi)).parent_path()));
        }
        EXPECT_TRUE(finished ? !listed : true);
        ASSERT_TRUE(Profiles::switchTo(Profiles::all().front().id));
        EXPECT_EQ(StoredKeys::username(), "Ani");
        EXPECT_EQ(StoredKeys::hint(), 4);
        engine::SettingsStore::instance().close();
        if (finished) break;
        ASSERT_LT(at, 50);
    }
}

TEST_F(ProfilesTest, AnUnreadableListIsMadeAgainFromTheProfilesFolders) {
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    StoredKeys::setUsername("Ani");
    const auto budi = Profiles::add("Budi", 2);
    ASSERT_TRUE(budi);
    engine::SettingsStore::instance().close();
    dir_.write("profiles/profiles.txt", "\x01garbage");
    // Folders that name no profile are not taken for one, however they are named.
    fs::create_directories(dir_ / "profiles/99999999999999999999");
    fs::create_directories(dir_ / "profiles/007");
    ASSERT_TRUE(Profiles::startUp(dir_.path()));
    ASSERT_EQ(Profiles::all().size(), 2u);
    EXPECT_EQ(Profiles::all()[0].name, "Ani");
    EXPECT_EQ(Profiles::all()[1].name, "Budi");
}

}  // namespace

/*
 * Drives whole games through their screens to test what a family shares on one device: the sum a
 * grown-up must answer, a store for each child, the time played and the parents' page with its
 * exports. A Device keeps the data folder, and every game built from its options opens that same
 * folder, which is how a restart is played. Tests either begin with an empty folder or have
 * twoChildren fill it before the game is built. They then tap by node name or by text, wait for
 * the screen to change, and check the scene, the stores, the files or the calls recorded by the
 * host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "../GameHarness.h"
#include "../GrownUp.h"
#include "app/GrownUpCheck.h"
#include "content/Profiles.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Toast.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::testing::Harness;

namespace {

// A device that lives across restarts, its data folder kept in a temporary folder.
struct Device {
    // The name is appended as plain text, so the temporary path has to end in a separator for the
    // folder to lie inside it.
    Device() : data(temp.path() + "data") { fs::create_directories(data); }
    engine::RuntimeOptions options(int w = 768, int h = 1280) const {
        auto o = headlessOptions(w, h);
        o.dataDir = data.string();
        return o;
    }
    // Two children with progress of their own, made as the game makes them.
    void twoChildren() {
        // Order matters: startUp opens the first child's store, and each StoredKeys call writes to
        // whichever child is current. Everything before switchTo is therefore Ani's, and only
        // level (2, 0) is Budi's, who is left as the current child.
        Profiles::startUp(data.string() + "/");
        StoredKeys::setUsername("Ani");
        StoredKeys::solveLevel(0, 0);
        StoredKeys::solveLevel(0, 1);
        StoredKeys::setLatestPlay(0, "30-09-2026");  // the longest month's name
        // The eight scores add up to 655, and 655 / 8 = 81.875, which the page and the exports
        // show as 82.
        StoredKeys::setRiwayatTryout(StoredKeys::historyEntry("01 January 2027", {85, 70, 90, 100, 60, 75, 80, 95}));
        StoredKeys::addPlaySeconds(StoredKeys::today(StoredKeys::kDayKeyDate), 25 * 60);
        const auto budi = Profiles::add("Budi", 5);
        Profiles::switchTo(*budi);
        StoredKeys::solveLevel(2, 0);
        // Closes the process-wide store, so that the game built next opens the files itself, as
        // after a restart.
        engine::SettingsStore::instance().close();
    }
    // Has to stay above data, which is initialised from its path: members are initialised in the
    // order they are declared.
    test_support::TempDir temp;
    fs::path data;
};

// Returns void because ASSERT_TRUE needs it. A failure leaves this helper only; the calling test
// goes on to its next line.
void tapNode(Harness& h, const std::string& name) {
    engine::Node* node = h.findNode(name);
    ASSERT_TRUE(node) << name;
    h.tap(h.screenCentreOf(*node));
}

// The label found by its text need not be what takes the touch, so the tap goes to the centre of
// the node that tapTargetFor gives for it.
void tapText(Harness& h, const std::string& text) {
    engine::Label* label = h.findLabel(text);
    ASSERT_TRUE(label) << text;
    h.tap(h.screenCentreOf(*h.tapTargetFor(label)));
}

// For a device with one child only. With two, the same 8.2 s end at the chooser, so those tests
// wait by themselves and pick a child.
void toMainMenu(Harness& h) {
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
}

void toSetting(Harness& h) {
    toMainMenu(h);
    tapNode(h, "mainmenu/b_setting.png");
    h.wait(2.0);
    ASSERT_EQ(h.sceneClass(), "Setting");
}

// Matches the method's name alone, whatever its arguments, over all the calls since this game was
// built.
bool hostWasAsked(const GameHarness& game, const std::string& method) {
    const auto& calls = game.host->calls();
    return std::any_of(calls.begin(), calls.end(), [&](const HostCall& c) { return c.method == method; });
}

// Every way out of the game, and what only a parent should do: each waits behind the check,
// and happens once a grown-up answers it.
TEST(GrownUpCheck, HoldsEveryWayOutUntilAGrownUpAnswers) {
    // happened is asked twice, before the sum is answered and after it, so it must only look and
    // change nothing.
    struct Case {
        const char* name;
        std::function<void(Harness&)> reach;  // up to the press that asks for the check
        std::function<bool(const GameHarness&)> happened;
    };
    // The returned function keeps a copy of the pointer, which stays valid because the names
    // passed in are string literals.
    auto settingButton = [](const char* button) {
        return [button](Harness& h) {
            toSetting(h);
            tapNode(h, button);
        };
    };
    // The cast in the data reset case takes const away for hasText; that is allowed because the
    // game it refers to is not itself const.
    const Case cases[] = {
        {"rating", settingButton("setting/b_rate.png"), [](const GameHarness& g) { return hostWasAsked(g, "ShowRateReview"); }},
        {"the maker's pages", settingButton("setting/b_add.png"),
         [](const GameHarness& g) { return hostWasAsked(g, "openPublisherPage"); }},
        {"mail", settingButton("setting/b_mail.png"), [](const GameHarness& g) { return hostWasAsked(g, "showMail"); }},
        {"the social page", settingButton("setting/b_fb.png"),
         [](const GameHarness&) { return !engine::OpenUrl::opened().empty(); }},
        {"the data reset", settingButton("setting/b_reset.png"),
         [](const GameHarness& g) { return const_cast<GameHarness&>(g).harness.hasText("Reset Data?"); }},
        {"the parent's page", settingButton("untuk-orang-tua"),
         [](const GameHarness& g) { return g.harness.sceneClass() == "OrangTua"; }},
        {"the exit panel's review",
         [](Harness& h) {
             toMainMenu(h);
             h.key("back");
             h.wait(0.6);
             tapText(h, "Review");
         },
         [](const GameHarness& g) { return hostWasAsked(g, "ShowRateReview") && g.harness.hasEnded(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of opened addresses outlives each game, so one left from before would make
        // the social page's case look done before the answer.
        engine::OpenUrl::clearRecord();
        GameHarness game;
        auto& h = game.harness;
        c.reach(h);
        // Long enough for an action that did not wait for the check to show itself, which gives
        // the EXPECT_FALSE below its meaning.
        h.wait(1.5);
        EXPECT_FALSE(c.happened(game));
        ASSERT_TRUE(grown_up::askedSum(h));
        grown_up::answer(h, *grown_up::askedSum(h));
        h.wait(1.5);
        EXPECT_TRUE(c.happened(game));
    }
}

TEST(GrownUpCheck, ThreeWrongAnswersCloseItAndNothingHappens) {
    GameHarness game;
    auto& h = game.harness;
    toSetting(h);
    tapNode(h, "setting/b_rate.png");
    std::set<int> asked;
    // Each round waits for the panel, reads the sum it asks now and answers one too many. The
    // lowest sum is 10 + 10 = 20, and at 98 the wrong answer is 99, still two digits.
    for (int wrong = 0; wrong < screen::GrownUpCheck::kTries; ++wrong) {
        SCOPED_TRACE("wrong answer " + std::to_string(wrong + 1));
        h.wait(0.6);
        const auto sum = grown_up::askedSum(h);
        ASSERT_TRUE(sum);
        EXPECT_GE(*sum, 20);  // two two-digit numbers
        EXPECT_LE(*sum, 98);
        asked.insert(*sum);
        grown_up::answer(h, *sum + 1);
    }
    EXPECT_FALSE(grown_up::askedSum(h));  // closed
    EXPECT_FALSE(hostWasAsked(game, "ShowRateReview"));
    // Asked again, it opens with a new sum and a right answer goes through, a slip erased first.
    tapNode(h, "setting/b_rate.png");
    h.wait(0.6);
    const auto sum = grown_up::askedSum(h);
    ASSERT_TRUE(sum);
    // Counts the different sums among all those asked, this one included. If 45 came up every time
    // the total is 1 + 0 and the check fails; 45 three times and then 60 gives 1 + 1 = 2 and
    // passes.
    EXPECT_GE(asked.size() + (asked.count(*sum) ? 0 : 1), 2u);  // the sums change
    // The stray 9 has to be gone before the sum is typed: with 45 asked, a Hapus that erased
    // nothing would leave 945.
    ASSERT_TRUE(grown_up::tapKey(h, "9"));
    ASSERT_TRUE(grown_up::tapKey(h, "Hapus"));
    grown_up::answer(h, *sum);
    EXPECT_TRUE(hostWasAsked(game, "ShowRateReview"));
}

TEST(GrownUpCheck, BatalAndTheBackKeyCloseItAndNothingHappens) {
    for (const char* way : {"Batal", "back"}) {
        SCOPED_TRACE(way);
        GameHarness game;
        auto& h = game.harness;
        toSetting(h);
        tapNode(h, "setting/b_mail.png");
        h.wait(0.6);
        if (std::string(way) == "back") h.key("back");
        else ASSERT_TRUE(grown_up::tapKey(h, "Batal"));
        h.wait(0.6);
        EXPECT_FALSE(grown_up::askedSum(h));
        EXPECT_EQ(h.sceneClass(), "Setting");  // the back key closed the check, not the screen
        EXPECT_FALSE(hostWasAsked(game, "showMail"));
    }
}

TEST(FamilyProfiles, TheFirstStartGoesStraightInAndASecondChildBringsTheChooser) {
    Device device;
    {
        // The inner block ends the first game before the second opens the same folder.
        GameHarness game(device.options());
        auto& h = game.harness;
        toMainMenu(h);  // no chooser with one child
        StoredKeys::setUsername("Ani");  // as the name box stores it
        // Level (0, 0) marks Ani's store and level (1, 0), set further down, marks Budi's. Each
        // child must later see their own mark and not the other's.
        h.store().setBool(StoredKeys::doneKey(0, 0), true);
        tapNode(h, "ganti-profil");
        h.wait(1.5);
        ASSERT_EQ(h.sceneClass(), "PilihProfil");
        tapNode(h, "tambah");
        h.wait(0.7);
        tapNode(h, "profil-nama");
        h.type("Budi");
        tapNode(h, "gambar-6");
        tapText(h, "Simpan");
        h.wait(1.5);
        ASSERT_EQ(h.sceneClass(), "MainMenu");
        EXPECT_TRUE(h.hasText("Budi"));
        EXPECT_TRUE(h.findNode(Profiles::avatarPicture(6)));
        EXPECT_FALSE(h.store().getBool(StoredKeys::doneKey(0, 0)));  // Budi's own progress
        h.store().setBool(StoredKeys::doneKey(1, 0), true);
    }
    GameHarness again(device.options());
    auto& h = again.harness;
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "PilihProfil");
    EXPECT_TRUE(h.hasText("Siapa yang bermain?"));
    EXPECT_TRUE(h.hasText("Ani"));
    EXPECT_TRUE(h.hasText("Budi"));
    tapText(h, "Ani");
    h.wait(1.5);
    ASSERT_EQ(h.sceneClass(), "MainMenu");
    EXPECT_TRUE(h.hasText("Ani"));
    EXPECT_TRUE(h.store().getBool(StoredKeys::doneKey(0, 0)));
    EXPECT_FALSE(h.store().getBool(StoredKeys::doneKey(1, 0)));
}

TEST(FamilyProfiles, DeletingAChildPassesTheCheckAndRemovesTheirStore) {
    Device device;
    device.twoChildren();
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    ASSERT_EQ(h.sceneClass(), "PilihProfil");
    // Worked out while Budi still exists, and the folder is checked to be there, so that its
    // absence at the end shows a deletion. Budi was added second and has the number 2, as in
    // hapus-2.
    const std::string budiFolder = fs::path(Profiles::storeFile(2)).parent_path().string();
    ASSERT_TRUE(fs::exists(budiFolder));
    tapNode(h, "hapus-2");
    // The right answer alone deletes nothing: the game still asks for a yes, and the store goes
    // only after that.
    grown_up::pass(h);
    h.wait(0.6);
    ASSERT_TRUE(h.hasText("Hapus profil Budi? Semua kemajuannya akan hilang."));
    tapText(h, "Ya");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "PilihProfil");
    EXPECT_FALSE(h.hasText("Budi"));
    EXPECT_TRUE(h.hasText("Ani"));
    EXPECT_FALSE(fs::exists(budiFolder));
    // Budi was the current child when the data was made, so the read below also shows that the
    // open store is now Ani's, where level (0, 1) is solved.
    ASSERT_EQ(Profiles::all().size(), 1u);
    // Ani plays on with her progress.
    EXPECT_TRUE(h.store().getBool(StoredKeys::doneKey(0, 1)));
}

TEST(FamilyProfiles, DeletingAChildIsRefusedWithoutTheAnswer) {
    Device device;
    device.twoChildren();
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    tapNode(h, "hapus-2");
    // Ten too many is wrong for any sum. After the last try the question about deleting must not
    // appear, and both the list and Budi's file stay as they were.
    for (int wrong = 0; wrong < screen::GrownUpCheck::kTries; ++wrong) {
        h.wait(0.6);
        grown_up::answer(h, *grown_up::askedSum(h) + 10);
    }
    EXPECT_FALSE(h.hasText("Hapus profil Budi? Semua kemajuannya akan hilang."));
    EXPECT_EQ(Profiles::all().size(), 2u);
    EXPECT_TRUE(fs::exists(Profiles::storeFile(2)));
}

// Time is counted on the game's clock while it runs in front, into today's tally of the child
// who plays; a game in the background counts nothing.
TEST(FamilyProfiles, TheTimePlayedTodayIsTalliedForTheChildWhoPlays) {
    Device device;
    device.twoChildren();  // Budi plays, Ani has 25 minutes today already
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    tapText(h, "Budi");
    // The key depends on the day alone. The same key read through h.store() gives Budi's tally now
    // and Ani's after the change of child.
    const std::string today = StoredKeys::playSecondsKey(StoredKeys::today(StoredKeys::kDayKeyDate));
    const int before = h.store().getInt(today, 0);
    h.wait(60);
    const int played = h.store().getInt(today, 0) - before;
    // The tally may lag behind the clock, so 60 s of play may show as little as 45. The later
    // limit of 75 allows the same 15 s on top, while counting the 120 s in the background would go
    // far beyond it.
    EXPECT_GE(played, 45);
    EXPECT_LE(played, 60);
    h.background();
    h.wait(120);
    h.foreground();
    EXPECT_LE(h.store().getInt(today, 0) - before, 75);  // at most one more step
    tapNode(h, "ganti-profil");
    h.wait(1.5);
    tapText(h, "Ani");
    h.wait(1.5);
    // Ani starts from 25 * 60 = 1500 s. Budi's play, at least 45 s, would lift her to 1545 if it
    // were added to her tally, above the limit of 1530.
    EXPECT_GE(h.store().getInt(today, 0), 25 * 60);
    EXPECT_LT(h.store().getInt(today, 0), 25 * 60 + 30);
}

// The text of a PDF as poppler reads it; nullopt when pdftotext is not installed.
std::optional<std::string> pdfText(const std::string& file) {
    // The final dash sends the text to standard output, where the pipe reads it, and the shell's
    // own complaint about a missing command is thrown away.
    const std::string command = "pdftotext -layout '" + file + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    // popen starts a shell and so succeeds even without the tool; it is the exit status, known
    // only after reading to the end, that tells. Any status but zero gives nullopt.
    return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

TEST(ParentsPage, ShowsEveryChildAndExportsAPdfAndACsvOfTheSameFigures) {
    Device device;
    device.twoChildren();
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    tapText(h, "Budi");
    h.wait(1.5);
    tapNode(h, "mainmenu/b_setting.png");
    h.wait(2.0);
    tapNode(h, "untuk-orang-tua");
    grown_up::pass(h);
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "OrangTua");
    // Out of each subject's questions in the shipped bank.
    const std::string shalat = std::to_string(QuestionBank::questionCount(QuestionBank::subjects()[0].soal));
    const std::string wudhu = std::to_string(QuestionBank::questionCount(QuestionBank::subjects()[2].soal));
    EXPECT_TRUE(h.hasText("2/" + shalat));
    for (const char* shown : {"Ani", "Budi", "Terakhir: 30 September 2026", "01 Januari 2027  -  Sertifikat: rata-rata 82",
                              "Shalat 85, Tauhid 70, Wudhu 90, Puasa 100,", "Zakat 60, Fiqih 75, Sejarah Islam 80, Haji 95",
                              "25", "Belum ada TryOut yang selesai."}) {
        EXPECT_TRUE(h.hasText(shown)) << shown;
    }
    EXPECT_TRUE(h.findNode("grafik-0"));
    engine::Toast::clearRecord();
    tapNode(h, "ekspor-semua");
    h.wait(0.2);
    const fs::path folder = device.data / "documents";
    std::string pdf, csv;
    // The files are found by their extension, so the test does not depend on their names. The
    // device is new, so what lies here comes from this export.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") pdf = entry.path().string();
        if (entry.path().extension() == ".csv") csv = entry.path().string();
    }
    ASSERT_FALSE(pdf.empty());
    ASSERT_FALSE(csv.empty());
    const auto text = pdfText(pdf);
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const char* written : {"Anak: Ani", "Anak: Budi", "01 Januari 2027", "Sertifikat: rata-rata 82",
                                "Terakhir main: 30 September 2026",
                                "Waktu bermain, 14 hari terakhir (menit)", "Belum ada TryOut yang selesai."}) {
        EXPECT_NE(text->find(written), std::string::npos) << written;
    }
    EXPECT_NE(text->find("2 / " + shalat), std::string::npos);  // Ani's two prayers
    std::ifstream in(csv);
    const std::string lines((std::istreambuf_iterator<char>(in)), {});
    // The CSV keeps dates as they are stored, 30-09-2026 and 01 January 2027, where the page and
    // the PDF write them out in Indonesian. Budi has no date of last play, which gives a dash.
    // Puasa is the fourth score, 100 out of 100.
    for (const std::string& line : {"Ani,soal,Shalat,2," + shalat + ",30-09-2026", "Budi,soal,Wudhu,1," + wudhu + ",-",
                             std::string("Ani,tryout,01 January 2027,100,100,Puasa"),
                             std::string("Ani,sertifikat,01 January 2027,82,100,rata-rata")}) {
        EXPECT_NE(lines.find(line), std::string::npos) << line;
    }
    char today[16];
    const std::time_t now = std::time(nullptr);
    // Today's row is headed by day and month, and the 1500 seconds stored for Ani come out as 25
    // minutes.
    std::strftime(today, sizeof today, "%d/%m", std::localtime(&now));
    EXPECT_NE(lines.find(std::string("Ani,menit,") + today + ",25"), std::string::npos);
}

// The export's notice names the folder as a parent finds it: below the home folder without
// the home folder, and a folder elsewhere whole.
TEST(ParentsPage, TheExportNoticeNeverSpellsOutTheHomeFolder) {
    Device device;
    device.twoChildren();
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    tapText(h, "Ani");
    h.wait(1.5);
    tapNode(h, "mainmenu/b_setting.png");
    h.wait(2.0);
    tapNode(h, "untuk-orang-tua");
    grown_up::pass(h);
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "OrangTua");
    const std::string folder = (device.data / "documents").string();
    struct Case {
        const char* name;
        std::string home, shown;
    };
    // In the first case the home folder is the temporary one, so only data/documents remains of
    // the path; in the second the export lies outside it and the path is shown whole.
    for (const Case& c : {Case{"under home", device.temp.path(), "data/documents"},
                          Case{"elsewhere", "/nowhere/ani", folder}}) {
        SCOPED_TRACE(c.name);
        // Set while the game is already running and different in each round, so the notice has to
        // look up the home folder at the time of the export.
        test_support::ScopedEnv home("HOME", c.home.c_str());
        // The comparison below expects exactly one notice, so the one from the round before has to
        // go first.
        engine::Toast::clearRecord();
        tapNode(h, "ekspor-0");
        h.wait(0.2);
        EXPECT_EQ(engine::Toast::shown(), std::vector<std::string>{"Laporan disimpan di folder " + c.shown});
    }
}

}  // namespace

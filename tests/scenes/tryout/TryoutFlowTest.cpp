/*
 * Drives the try-out screens through a simulated device and checks what the player sees, what the
 * store holds and what the host hears. Each test builds its own Device and GameHarness, so nothing
 * stored carries over from one test to the next. The Riwayat tests write a history record before
 * opening the screen that reads it, while most PilihMapel tests install a question bank first and
 * then walk in through the fixture's helpers. Taps only land once a transition has ended, so the
 * waits between steps are part of each scenario.
 */
#include <gtest/gtest.h>

#include "TryoutFixture.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"

namespace {

using namespace tryout_test;

std::string shown(engine::testing::Harness& h, const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(h.findNode(name));
    return label ? label->getString() : "<none>";
}

// Looks for an exact file name among the records kept since the last clearRecords(), so a test
// clears them just before the tap it wants to judge.
bool played(const std::string& file) {
    for (const auto& r : engine::Audio::instance().records()) {
        if (r.file == file) return true;
    }
    return false;
}

const char* const kEmptyHistory = "Anda belum pernah mengikuti\nTry Out apapun";

TEST(Riwayat, StoredEntriesShowNewestFirstWithTheirAveragesAndCertificates) {
    Device device;
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    // Written as a device holds them: subject elements named by their index.
    h.store().setText(
        "riwayat_tryout",
        "<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0><1>70</1><2>90</2><3>100</3>"
        "<4>60</4><5>75</5><6>80</6><7>95</7></mapel></riwayat>"
        "<riwayat><tanggal>06 March 2026</tanggal><mapel><0>90</0><1>75</1></mapel></riwayat>");
    // With an exam marked as running, the button offers to continue; the tests without one expect
    // "Mulai TryOut" instead.
    h.store().setBool("sedang_ujian", true);
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.6);
    ASSERT_EQ(h.sceneClass(), "Riwayat");
    EXPECT_TRUE(h.hasText("Lanjutkan TryOut"));
    // The eight scores add up to 655, and 655 / 8 = 81.875 is shown as 82. The month is stored in
    // English and shown in Indonesian.
    EXPECT_TRUE(
        h.hasText("Tanggal : 05 Maret 2026\nNilai Rata-rata : 82\nTotal Nilai : 655\nJumlah Mata "
                  "Pelajaran : 8"));
    // 165 / 2 = 82.5 is shown as 83, so a half rounds up.
    EXPECT_TRUE(
        h.hasText("Tanggal : 06 Maret 2026\nNilai Rata-rata : 83\nTotal Nilai : 165\nJumlah Mata "
                  "Pelajaran : 2"));
    EXPECT_FALSE(h.hasText(kEmptyHistory));
    engine::Node* older = h.findNode("riwayat-0");
    engine::Node* newer = h.findNode("riwayat-1");
    ASSERT_TRUE(older && newer);
    // A larger y is higher on the screen: the entry stored last sits exactly one row of 250 above
    // the one before it.
    EXPECT_FLOAT_EQ(newer->getPositionY() - older->getPositionY(), 250);
    engine::Node* lihat = h.findNode("lihat-0");
    ASSERT_TRUE(lihat);
    // The index counts in stored order, not display order, so the oldest entry keeps 0 although it
    // is drawn lowest.
    EXPECT_EQ(lihat->getTag(), 0);
    EXPECT_EQ(lihat->getParent(), older);
    h.key("back");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "MainMenu");
}

// The list grows with the history: the oldest of many try-outs is a scroll away.
TEST(Riwayat, EveryEntryOfALongHistoryCanBeScrolledTo) {
    Device device;
    GameHarness game(device.options());
    auto& h = game.harness;
    h.wait(8.2);
    std::string record;
    // Entry k scores k in both subjects, which makes the oldest one, k = 0, recognisable by its
    // zero total. Days past 31 do no harm here, as only the first entry's text is checked.
    for (int k = 0; k < 40; ++k)
        record += StoredKeys::historyEntry(std::to_string(k + 1) + " March 2026", {k, k});
    h.store().setText("riwayat_tryout", record);
    tapNode(h, "mainmenu/b_ujian.png");
    h.wait(1.6);
    ASSERT_EQ(h.sceneClass(), "Riwayat");
    EXPECT_TRUE(h.findNode("riwayat-39"));
    // Rows far outside the view have no node at all, so finding one by name also tells that it has
    // been scrolled near.
    EXPECT_FALSE(h.findNode("riwayat-0"));
    // Twenty drags of 700 cover 14000, more than the 40 rows of 250 (10000), so the list surely
    // reaches its end.
    for (int k = 0; k < 20; ++k) h.drag({384, 1150}, {384, 450}, 0.2);
    h.wait(2.0);
    ASSERT_TRUE(h.findNode("riwayat-0"));
    EXPECT_TRUE(h.hasText(
        "Tanggal : 01 Maret 2026\nNilai Rata-rata : 0\nTotal Nilai : 0\nJumlah Mata Pelajaran : 2"));
    EXPECT_FALSE(h.findNode("riwayat-39"));
    engine::Node* lihat = h.findNode("lihat-0");
    ASSERT_TRUE(lihat);
    EXPECT_LT(h.screenCentreOf(*lihat).y, 1280 - 110);  // above the bottom margin, in view
}

TEST(Riwayat, AnEmptyOrBrokenHistoryShowsTheEmptyText) {
    struct Case {
        const char* record;
        const char* log;
    };
    // The second record never closes its mapel element, so parsing it fails as a whole and not
    // even its one score is shown.
    for (const Case c : {Case{"", "belum ikut tryout"},
                         Case{"<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0></riwayat>",
                              "parse xml failed"}}) {
        SCOPED_TRACE(c.log);
        Device device;
        GameHarness game(device.options());
        auto& h = game.harness;
        h.wait(8.2);
        if (*c.record) h.store().setText("riwayat_tryout", c.record);
        // Cleared right before the screen opens, so the message found below was logged from here
        // on.
        engine::Log::clear();
        tapNode(h, "mainmenu/b_ujian.png");
        h.wait(1.6);
        ASSERT_EQ(h.sceneClass(), "Riwayat");
        EXPECT_TRUE(h.hasText(kEmptyHistory));
        EXPECT_TRUE(h.hasText("Mulai TryOut"));
        EXPECT_TRUE(engine::Log::contains(c.log));
        EXPECT_EQ(h.store().getText("riwayat_tryout", ""), c.record);  // left as it was
    }
}

// The whole try-out: each subject once, the last one closes it into the history once.
TEST(PilihMapel, TheLastSubjectClosesTheTryoutOnce) {
    Device device;
    device.useBank({plain(1), plain(2), plain(0)});  // the third has nothing to ask
    GameHarness game(device.options());
    auto& h = game.harness;
    toPilihMapel(h);
    openExam(h, 0);
    startExam(h);
    answer(h, true);
    h.wait(1.0);
    closeResult(h);
    EXPECT_EQ(shown(h, "nilai-0"), "100");
    EXPECT_EQ(h.store().getText("riwayat_tryout", ""), "");
    // Read while the try-out is still open, because closing it resets the stored date to
    // 00-00-0000.
    const std::string date = h.store().getText("tanggal_ujian", "");
    EXPECT_EQ(date, StoredKeys::today(StoredKeys::kLongDate));

    openExam(h, 1);
    startExam(h);
    answer(h, true);
    answer(h, false);
    h.wait(1.0);
    closeResult(h);
    // Closed: the rows still show the scores of the try-out just joined to the history.
    EXPECT_EQ(shown(h, "nilai-0"), "100");
    EXPECT_EQ(shown(h, "nilai-1"), "50");
    // The subject without questions is never opened, yet it enters the history with 0; finishing
    // the second subject is enough to close the try-out.
    const std::string entry = "<riwayat><tanggal>" + date +
                              "</tanggal><mapel><0>100</0><1>50</1><2>0</2></mapel></riwayat>";
    EXPECT_EQ(h.store().getText("riwayat_tryout", ""), entry);
    // The fallbacks here and for nilai_0_ujian differ from the expected values, so a missing key
    // would fail the test too.
    EXPECT_FALSE(h.store().getBool("sedang_ujian", true));
    EXPECT_EQ(h.store().getText("tanggal_ujian", ""), "00-00-0000");
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 0);

    // A row that shows a score opens its review, not a new exam.
    tapNode(h, "mapel-1");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Pembahasan");
    h.wait(0.6);
    // One right answer out of two, the same result that gave the 50.
    EXPECT_EQ(shown(h, "pembahasan-tally"), "1/2");
    h.key("back");
    h.wait(0.7);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    h.wait(2.0);
    EXPECT_EQ(shown(h, "nilai-0"), "0");  // a new try-out
    // Coming back to the list starts afresh without adding the closed try-out to the history a
    // second time.
    EXPECT_EQ(h.store().getText("riwayat_tryout", ""), entry);

    h.key("back");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Riwayat");
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("Mulai TryOut"));
    // 100 + 50 + 0 = 150 over three subjects gives 50: the empty subject counts in the average.
    EXPECT_TRUE(h.hasText("Tanggal : " + MyHelper::ToTanggal(date) +
                          "\nNilai Rata-rata : 50\nTotal Nilai : 150\nJumlah Mata Pelajaran : 3"));
}

TEST(PilihMapel, TheCertificateWarningOpensAndTheBackKeyClosesItOnly) {
    Device device;
    device.useBank({plain(1), plain(1), plain(1)});
    GameHarness game(device.options());
    auto& h = game.harness;
    toPilihMapel(h);
    EXPECT_EQ(shown(h, "nilai-2"), "0");
    tapNode(h, "ujian/b_cetak.png");
    h.wait(0.6);
    EXPECT_TRUE(h.hasText("Perhatian"));
    EXPECT_TRUE(
        h.hasText("Anda belum menyelesaikan tryout ini. Apa anda yakin ingin melihat sertifikat?"));
    // Under the warning the rows do not react.
    tapNode(h, "mapel-0");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
    h.key("back");
    h.wait(0.6);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
    EXPECT_FALSE(h.hasText("Perhatian"));
    openExam(h, 0);  // the rows answer again
}

// A second press, another button or the back key while a screen leaves change nothing.
TEST(PilihMapel, EachWayOutOfTheTryoutScreensActsOnce) {
    Device device;
    device.useBank({plain(2), plain(2)});
    GameHarness game(device.options());
    auto& h = game.harness;
    toRiwayat(h);
    tapNode(h, "ujian/b_btn.png");
    // No wait between these inputs: they must arrive while the first tap's transition is still
    // under way.
    h.key("back");
    tapNode(h, "stage/btn_home.png");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "PilihMapel");
    h.wait(2.0);
    tapNode(h, "mapel-1");
    tapNode(h, "mapel-0");
    h.key("back");
    h.wait(1.0);
    ASSERT_EQ(h.sceneClass(), "Bermain2");
    EXPECT_TRUE(h.hasText("Mapel 1"));
    // One report for each screen proves that no back key or home press led to an earlier screen
    // again.
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Pilih Mapel Ujian"), 1);
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Riwayat"), 1);
    EXPECT_EQ(hostCalls(game, "trackLayar", "[SCENE] Main Menu"), 1);
}

// Every subject is heard with the voice its bank entry names, the tenth one too, which is
// further down the list than the first screen shows.
TEST(PilihMapel, ASubjectPlaysTheVoiceItsEntryNames) {
    Device device;
    std::vector<Device::Subject> bank(10, Device::Subject{plain(1)});
    // Only the last entry gets its own voice, so hearing it shows that the tapped row's entry was
    // used.
    bank[9].suara = "sound/mapel/akhlak.mp3";
    device.useBank(bank);
    GameHarness game(device.options());
    auto& h = game.harness;
    toPilihMapel(h);
    const engine::Vec2 list = h.screenCentreOf(*h.findNode("pilihmapel-scroll"));
    for (int i = 0; i < 10; ++i) h.wheel(list, {0, -3});
    h.wait(1.0);
    // Drops what was played on the way here, leaving the tap's own sounds to be checked.
    engine::Audio::instance().clearRecords();
    tapNode(h, "mapel-9");
    h.wait(0.1);
    EXPECT_TRUE(played("sound/mapel/akhlak.mp3"));
    EXPECT_FALSE(played("sound/mapel/shalat.mp3"));
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Bermain2");
}

}  // namespace

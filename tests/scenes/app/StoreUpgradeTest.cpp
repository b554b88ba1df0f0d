// A player's store from the time the bank had eight subjects, opened by a game whose bank has
// more: nothing stored is lost or read as something else.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <numeric>
#include <string>
#include <variant>

#include "../tryout/TryoutFixture.h"
#include "app/MyHelper.h"
#include "content/Profiles.h"
#include "content/QuestionBank.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"

namespace {

using namespace tryout_test;
using Value = std::variant<bool, int, std::string>;

// Two try-outs of the eight subjects, as the subject list appended them.
const char* const kHistory =
    "<riwayat><tanggal>05 March 2026</tanggal><mapel><0>85</0><1>70</1><2>90</2><3>100</3>"
    "<4>60</4><5>75</5><6>80</6><7>95</7></mapel></riwayat>"
    "<riwayat><tanggal>12 October 2026</tanggal><mapel><0>40</0><1>50</1><2>60</2><3>70</3>"
    "<4>80</4><5>90</5><6>100</6><7>30</7></mapel></riwayat>";
const char* const kRecord =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><hasil><item><soal>Soal</soal>"
    "<jawaban_benar>Benar</jawaban_benar><jawaban_user>Benar</jawaban_user></item></hasil>";

// Everything an eight-subject player has: progress in the first and the last of them, a
// try-out under way with every one of the eight scored, and the history.
std::map<std::string, Value> eightSubjectStore() {
    std::map<std::string, Value> keys{
        {"username", std::string("Siti")}, {"nyawa", 3}, {"hint", 12},
        {"latestplay_0", std::string("03-01-2027")}, {"total_main_0", 4},
        {"done7_2", true}, {"opened7_3", true},
        {"sedang_ujian", true}, {"tanggal_ujian", std::string("02 January 2027")},
        {"jenis_ujian", 0}, {"riwayat_tryout", std::string(kHistory)},
    };
    for (int j = 0; j < 5; ++j) {
        keys["done0_" + std::to_string(j)] = true;
        keys["opened0_" + std::to_string(j + 1)] = true;
    }
    for (int i = 0; i < 8; ++i) {
        keys["nilai_" + std::to_string(i) + "_ujian"] = 60 + 5 * i;
        keys["xml" + std::to_string(i) + "_ujian"] = std::string(kRecord);
    }
    return keys;
}

// The store file exactly as the game lays it out and writes its keys: one row per key with
// its kind, booleans and numbers as integers, texts as text.
void writeStoreFile(const std::string& path, const std::map<std::string, Value>& keys) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string schema = "PRAGMA application_id=" + std::to_string(0x4E52564C) +
                               "; PRAGMA user_version=1;"
                               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,"
                               " kind TEXT NOT NULL CHECK (kind IN ('bool','int','text')),"
                               " value NOT NULL) WITHOUT ROWID;";
    ASSERT_EQ(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : keys) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (const bool* b = std::get_if<bool>(&value)) {
            sqlite3_bind_text(st, 2, "bool", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, *b ? 1 : 0);
        } else if (const int* n = std::get_if<int>(&value)) {
            sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, *n);
        } else {
            sqlite3_bind_text(st, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
        }
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

std::string labelOf(engine::testing::Harness& h, const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(h.findNode(name));
    return label ? label->getString() : "<none>";
}

TEST(StoreUpgrade, AnEightSubjectStoreOpensWhole) {
    Device device;  // the shipped bank
    const std::string file = (device.dir / "data" / "settings.sqlite").string();
    const auto stored = eightSubjectStore();
    writeStoreFile(file, stored);
    {
        GameHarness game(device.options());
        auto& h = game.harness;
        toRiwayat(h);
        const std::vector<Subject> subjects = QuestionBank::subjects();
        ASSERT_GE(subjects.size(), 10u);
        EXPECT_EQ(subjects[8].nama_mapel, "Al-Qur'an Hadis");
        EXPECT_EQ(subjects[9].nama_mapel, "Akhlak");

        // The progress table has a row per subject of the bank: the old rows hold what was
        // solved, the new ones start empty and are as long as their question files.
        ASSERT_EQ(MyHelper::data_score.size(), subjects.size());
        for (size_t i = 0; i < subjects.size(); ++i) {
            const auto& row = MyHelper::data_score[i];
            EXPECT_EQ(row.size(), QuestionBank::questionCount(subjects[i].soal)) << i;
            const int solved = std::accumulate(row.begin(), row.end(), 0);
            EXPECT_EQ(solved, i == 0 ? 5 : i == 7 ? 1 : 0) << i;
        }

        // The try-out stays under way: the two new subjects still have to be taken.
        EXPECT_TRUE(h.hasText("Lanjutkan TryOut"));
        EXPECT_TRUE(h.hasText("Tanggal : 05 Maret 2026\nNilai Rata-rata : 82\nTotal Nilai : "
                              "655\nJumlah Mata Pelajaran : 8"));
        EXPECT_TRUE(h.hasText("Tanggal : 12 Oktober 2026\nNilai Rata-rata : 65\nTotal Nilai : "
                              "520\nJumlah Mata Pelajaran : 8"));

        tapNode(h, "ujian/b_btn.png");
        h.wait(3.0);
        ASSERT_EQ(h.sceneClass(), "PilihMapel");
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(labelOf(h, "nilai-" + std::to_string(i)),
                      i < 8 ? std::to_string(60 + 5 * i) : "0")
                << i;
        EXPECT_EQ(h.store().getText("riwayat_tryout", ""), kHistory);
        EXPECT_TRUE(h.store().getBool("sedang_ujian", false));

        // The older entry's certificate names its eight subjects, whatever the bank holds now.
        tapNode(h, "stage/btn_home.png");
        h.wait(1.5);
        ASSERT_EQ(h.sceneClass(), "Riwayat");
        h.wait(0.6);
        tapNode(h, "lihat-0");
        h.wait(1.5);
        ASSERT_EQ(h.sceneClass(), "Sertifikat");
        const int scores[] = {85, 70, 90, 100, 60, 75, 80, 95};
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(labelOf(h, "sertifikat-mapel-" + std::to_string(p)), subjects[p].nama_mapel);
            EXPECT_EQ(labelOf(h, "sertifikat-nilai-" + std::to_string(p)), std::to_string(scores[p]));
        }
        EXPECT_FALSE(h.findNode("sertifikat-nilai-8"));
        EXPECT_EQ(labelOf(h, "sertifikat-rata"), "82");
    }
    // Every key reads back as it was stored, with its kind, from the first child's store that
    // the old one moved into.
    const std::string moved = Profiles::storeFileIn((device.dir / "data").string());
    EXPECT_NE(moved, file);
    engine::SettingsStore store;
    ASSERT_TRUE(store.open(moved));
    for (const auto& [key, value] : stored) {
        if (const bool* b = std::get_if<bool>(&value)) {
            EXPECT_EQ(store.getBool(key, !*b), *b) << key;
        } else if (const int* n = std::get_if<int>(&value)) {
            EXPECT_EQ(store.getInt(key, *n + 1), *n) << key;
        } else {
            EXPECT_EQ(store.getText(key, "?"), std::get<std::string>(value)) << key;
        }
    }
}

}  // namespace

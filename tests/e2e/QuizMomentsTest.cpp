// The moments of the quiz screens played from scenarios on the real program, on a question
// bank of their own so every answer is known: a right answer, a lost heart, a finished
// subject, the exam's time running out, a result without stars, and the lamp with no help left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Two questions of four options; "Lima" is wrong in both, so a scenario can answer wrongly
// whichever question the exam asks first.
const char* const kBank =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>"
    "<dict><key>pertanyaan</key><string>Berapa rakaat shalat Subuh?</string>"
    "<key>jawaban_benar</key><string>Dua</string><key>jawaban</key><array>"
    "<dict><key>teks</key><string>Tiga</string></dict>"
    "<dict><key>teks</key><string>Empat</string></dict>"
    "<dict><key>teks</key><string>Lima</string></dict></array></dict>"
    "<dict><key>pertanyaan</key><string>Berapa rakaat shalat Maghrib?</string>"
    "<key>jawaban_benar</key><string>Tiga rakaat</string><key>jawaban</key><array>"
    "<dict><key>teks</key><string>Dua rakaat</string></dict>"
    "<dict><key>teks</key><string>Empat rakaat</string></dict>"
    "<dict><key>teks</key><string>Lima</string></dict></array></dict>"
    "</array></plist>";

const char* const kToQuestion =
    "wait 8.2\n"
    "tap-node mainmenu/btn_mulai.png\n"
    "wait 2.5\n"
    "tap-text \"Latihan\"\n"
    "wait 2.5\n";

const char* const kToExam =
    "wait 8.2\n"
    "tap-node mainmenu/b_ujian.png\n"
    "wait 1.6\n"
    "tap-node ujian/b_btn.png\n"
    "wait 2.6\n"
    "tap-node mapel-0\n"
    "wait 1.4\n"
    "expect-scene Bermain2\n"
    "tap-node mainmenu/btn_mulai.png\n"
    "wait 2\n";

class QuizMoments : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir() / "bank" / "soal");
        std::ofstream(dir() / "bank" / "datasoal.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><dict>"
               "<key>soal</key><string>soal/latihan.plist</string><key>nama_mapel</key>"
               "<string>Latihan</string><key>icon</key><string>mapel/icon_shalat.png</string>"
               "<key>suara</key><string>sound/mapel/shalat.mp3</string></dict></array></plist>";
        std::ofstream(dir() / "bank" / "soal" / "latihan.plist") << kBank;
    }

    fs::path dir() const { return temp_.path(); }

    // Runs `script` on fresh device number `run` with the bank.
    ProgramRun play(const std::string& script, int run = 0) {
        const fs::path file = dir() / ("scenario" + std::to_string(run) + ".txt");
        std::ofstream(file) << script;
        const fs::path data = dir() / ("device" + std::to_string(run));
        fs::create_directories(data);
        return runCommand(std::string(NURVELO_PROGRAM) + " --headless --seed 2 --assets " +
                          (dir() / "bank").string() + " --data-dir " + data.string() +
                          " --script " + file.string());
    }

    // To level `n` (1 first) of the bank's subject.
    static std::string level(int n) {
        return std::string(kToQuestion) + "tap-node level-" + std::to_string(n) +
               "\nwait 3\nexpect-scene Bermain\n";
    }

    test_support::TempDir temp_;
};

// The nodes a print-nodes line lists, by name or picture, with their place.
std::vector<std::string> nodeLines(const std::string& output, const std::string& what) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("node ", 0) == 0 && line.find(what) != std::string::npos) lines.push_back(line);
    return lines;
}

// The seed asks the exam's questions in the bank's order, so "Dua" is right in both screens.
TEST_F(QuizMoments, ARightAnswerCheersWithTheBannerTheBurstAndTheSound) {
    int run = 0;
    for (const std::string& start : {level(1), std::string(kToExam)}) {
        const ProgramRun shown = play(start +
                                          "expect-text \"Berapa rakaat shalat Subuh?\"\n"
                                          "tap-text \"Dua\"\n"
                                          "wait 0.3\n"
                                          "expect-sound sound/ceting.mp3\n"
                                          "print-nodes\n",
                                      run++);
        ASSERT_EQ(shown.status, 0) << shown.output;
        EXPECT_EQ(nodeLines(shown.output, "name=\"benar\"").size(), 1u) << start << shown.output;
        EXPECT_FALSE(nodeLines(shown.output, "name=\"benar-partikel\"").empty()) << start;
    }
    // Gone by the time the next question comes, and a wrong answer shows neither.
    const ProgramRun after = play(level(1) + "tap-text \"Dua\"\nwait 1.6\nprint-nodes\n", run++);
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(nodeLines(after.output, "name=\"benar").empty()) << after.output;
    const ProgramRun wrong = play(level(1) + "tap-text \"Tiga\"\nwait 0.3\nprint-nodes\n", run++);
    ASSERT_EQ(wrong.status, 0) << wrong.output;
    EXPECT_TRUE(nodeLines(wrong.output, "name=\"benar").empty()) << wrong.output;
}

// Five hearts sit 74 apart around the middle; four close up around it, half a heart over.
TEST_F(QuizMoments, ALostHeartPopsAwayAndTheRowClosesUp) {
    const ProgramRun popping = play(level(1) + "tap-text \"Empat\"\nwait 0.2\nprint-nodes\n"
                                               "expect-store nyawa 4\n");
    ASSERT_EQ(popping.status, 0) << popping.output;
    const auto lost = nodeLines(popping.output, "name=\"hati-hilang\"");
    ASSERT_EQ(lost.size(), 1u) << popping.output;
    EXPECT_NE(lost[0].find("at=532,64"), std::string::npos) << lost[0];
    EXPECT_EQ(nodeLines(popping.output, "level/life.png").size(), 5u);

    const ProgramRun closed = play(level(1) + "tap-text \"Empat\"\nwait 1.0\nprint-nodes\n", 1);
    ASSERT_EQ(closed.status, 0) << closed.output;
    const auto hearts = nodeLines(closed.output, "level/life.png");
    ASSERT_EQ(hearts.size(), 4u) << closed.output;
    for (const char* at : {"at=273,64", "at=347,64", "at=421,64", "at=495,64"}) {
        EXPECT_EQ(nodeLines(closed.output, std::string("life.png\" ") + at).size(), 1u)
            << at << "\n" << closed.output;
    }
    EXPECT_TRUE(nodeLines(closed.output, "hati-hilang").empty());
}

// The panel names the subject and shows its stars; two taps on "Lanjut" and the back key go
// on once (a back key reaching the grid would leave it for the subjects).
TEST_F(QuizMoments, AFinishedSubjectShowsItsPanelThenTheGridOnce) {
    const std::string toLast = "set-store opened0_1 bool true\n" + level(2) +
                               "tap-text \"Tiga rakaat\"\n"
                               "wait 2.6\n"
                               "expect-scene Bermain\n"
                               "expect-text \"Selamat!\"\n"
                               "expect-text \"Latihan\"\n"
                               "expect-sound sound/star.mp3\n";
    const ProgramRun pressed = play(toLast + "wait 1\nprint-nodes\n"
                                             "tap 384 810\ntap 384 810\nkey back\nwait 1\n"
                                             "expect-scene Soal\n"
                                             "expect-store done0_1 true\n"
                                             "wait 1\nexpect-scene Soal\n");
    ASSERT_EQ(pressed.status, 0) << pressed.output;
    EXPECT_EQ(nodeLines(pressed.output, "name=\"selesai-bintang\"").size(), 3u) << pressed.output;

    // Two hearts left earn one star; the panel goes on by itself.
    const ProgramRun waited = play("set-store nyawa int 2\n" + toLast +
                                       "wait 1\nprint-nodes\nwait 3\nexpect-scene Soal\n",
                                   1);
    ASSERT_EQ(waited.status, 0) << waited.output;
    EXPECT_EQ(nodeLines(waited.output, "name=\"selesai-bintang\"").size(), 1u) << waited.output;
    EXPECT_EQ(nodeLines(waited.output, "name=\"selesai-bintang-kosong\"").size(), 2u);
}

// The clock beeps its last seconds, "Waktu Habis!" tells why the exam ended, and two back
// keys go on to the result once (a second one reaching it would close it).
TEST_F(QuizMoments, TheTimeRunningOutSaysSoBeforeTheResult) {
    const ProgramRun run = play(std::string(kToExam) +
                                "wait 1788.5\n"
                                "expect-sound sound/beep.mp3\n"
                                "expect-no-text \"Waktu Habis!\"\n"
                                "wait 11\n"
                                "expect-scene Bermain2\n"
                                "expect-text \"Waktu Habis!\"\n"
                                "expect-store nilai_0_ujian 0\n"
                                "key back\nkey back\nwait 1\n"
                                "expect-scene Hasil\n"
                                "wait 1\nexpect-scene Hasil\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

// No star: a word of courage under the stars, and the subject's name on the title bar.
TEST_F(QuizMoments, AResultWithoutStarsCheersTheChildOn) {
    struct Case {
        const char* answers;
        std::string score;
        bool cheered;
    };
    const Case cases[] = {
        {"tap-text \"Lima\"\nwait 2\ntap-text \"Lima\"\nwait 2.5\n", "Nilai : 0", true},
        {"tap-text \"Dua\"\nwait 2\ntap-text \"Lima\"\nwait 2.5\n", "Nilai : 50", false},
    };
    int run = 0;
    for (const Case& c : cases) {
        const ProgramRun result = play(std::string(kToExam) + c.answers +
                                           "expect-scene Hasil\nwait 1\n"
                                           "expect-text \"Latihan\"\n"
                                           "expect-text \"" + c.score + "\"\n" +
                                           (c.cheered ? "expect-text" : "expect-no-text") +
                                           " \"Ayo belajar lagi, kamu pasti bisa!\"\n",
                                       run++);
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

// The lamp opens the ways to earn more at once, with helps to spare or none left.
TEST_F(QuizMoments, TheLampIsReachableWithHelpsOrWithoutAny) {
    int run = 0;
    for (const char* count : {"0", "20"}) {
        const ProgramRun lamp = play("set-store hint int " + std::string(count) + "\n" + level(1) +
                                         "tap-node hint4\nwait 0.6\n"
                                         "expect-text \"Dapatkan Tambahan Bantuan\"\n",
                                     run++);
        EXPECT_EQ(lamp.status, 0) << count << ": " << lamp.output;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "TryoutFixture.h"
#include "content/StoredKeys.h"
#include "engine/audio/Audio.h"

namespace {

using namespace tryout_test;

// Counts the plays of one sound from index from onwards. Passing the list's size at some moment as
// from leaves out whatever was played before it.
int countOf(const std::vector<engine::Audio::PlayRecord>& records, const std::string& file,
            size_t from = 0) {
    int n = 0;
    for (size_t i = from; i < records.size(); ++i) n += records[i].file == file;
    return n;
}

// Each test plays on a device of its own: the exam of the bank's first subject, opened from the
// subject list and, unless asked otherwise, started.
class Bermain2Exam : public ::testing::Test {
protected:
    engine::testing::Harness& open(const std::vector<std::vector<Q>>& bank, bool start = true) {
        game_.reset();
        device_ = std::make_unique<Device>();
        device_->useBank(bank);
        auto& h = restart();
        openExam(h, 0);
        if (start) startExam(h);
        return h;
    }
    // The game killed and started again on the same device, on the subject list.
    engine::testing::Harness& restart() {
        game_.reset();
        game_ = std::make_unique<GameHarness>(device_->options());
        toPilihMapel(game_->harness);
        return game_->harness;
    }
    GameHarness& game() { return *game_; }

private:
    std::unique_ptr<Device> device_;  // outlives the game that runs on it
    std::unique_ptr<GameHarness> game_;
};

// Every question asked once, as many as the file holds up to 20.
TEST_F(Bermain2Exam, AnExamAsksUpToTwentyDistinctQuestionsEachOnce) {
    struct Case {
        int inFile, asked;
    };
    for (const Case c : {Case{12, 12}, Case{50, 20}}) {
        SCOPED_TRACE(c.inFile);
        auto& h = open({plain(c.inFile), plain(1)});  // a second subject keeps the try-out open
        EXPECT_TRUE(h.hasText("Soal 1 dari " + std::to_string(c.asked)));
        for (int k = 0; k < c.asked; ++k) answer(h, true);
        h.wait(1.0);
        EXPECT_EQ(h.sceneClass(), "Hasil");
        const auto items = storedRecord(h, 0);
        ASSERT_EQ(static_cast<int>(items.size()), c.asked);
        std::set<std::string> asked;
        for (const auto& item : items) asked.insert(item.soal);
        EXPECT_EQ(static_cast<int>(asked.size()), c.asked);
        EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 100);
    }
}

TEST_F(Bermain2Exam, TheScoreIsTheShareOfRightAnswersRoundedDown) {
    struct Case {
        int questions, right, score;
    };
    for (const Case c : {Case{20, 17, 85}, Case{3, 1, 33}, Case{2, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.right) + " of " + std::to_string(c.questions));
        auto& h = open({plain(c.questions), plain(1)});
        for (int k = 0; k < c.questions; ++k) answer(h, k < c.right);
        h.wait(1.0);
        EXPECT_TRUE(h.hasText("Nilai : " + std::to_string(c.score)));
        closeResult(h);
        EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), c.score);
        const auto items = storedRecord(h, 0);
        ASSERT_EQ(static_cast<int>(items.size()), c.questions);
        int right = 0;
        for (const auto& item : items) right += item.correct();
        EXPECT_EQ(right, c.right);
        auto* score = dynamic_cast<engine::Label*>(h.findNode("nilai-0"));
        ASSERT_TRUE(score);
        EXPECT_EQ(score->getString(), std::to_string(c.score));
        if (c.score == 0) {
            // Not done: the row starts the exam again.
            openExam(h, 0);
            EXPECT_TRUE(h.hasText("MATA PELAJARAN :"));
        }
    }
}

TEST_F(Bermain2Exam, TheTimeRunningOutRecordsTheRestAsNotAnswered) {
    auto& h = open({plain(25), plain(1)});  // a second subject keeps the try-out open
    for (bool right : {true, false, true, false, true}) answer(h, right);
    exam(h)->hitung(1795);
    h.wait(6.0);
    EXPECT_EQ(h.sceneClass(), "Hasil");
    EXPECT_TRUE(h.hasText("Benar : 3"));
    EXPECT_TRUE(h.hasText("Salah : 17"));
    const auto items = storedRecord(h, 0);
    ASSERT_EQ(items.size(), 20u);
    for (size_t k = 5; k < items.size(); ++k)
        EXPECT_EQ(items[k].jawabanmu, "Belum Dikerjakan") << k;
    EXPECT_EQ(items[1].jawabanmu, "Salah");
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 15);
}

// In its last ten seconds the clock also turns red and pulses with each beep.
TEST_F(Bermain2Exam, TheClockStepsByTheElapsedTimeAndBeepsFromTenSecondsDown) {
    auto& h = open({plain(2), plain(1)});  // a second subject keeps the try-out open
    Bermain2* b = exam(h);
    ASSERT_TRUE(b);
    auto* timer = dynamic_cast<engine::Label*>(h.findNode("bermain2-timer"));
    ASSERT_TRUE(timer);
    // The clock has run 1.5 s: one step.
    EXPECT_EQ(timer->getString(), "00:29:59");
    b->hitung(-1.0f + 1.02f);  // back to 1800, then one step of 1.02 s
    EXPECT_EQ(timer->getString(), "00:29:58");
    const size_t from = engine::Audio::instance().records().size();
    b->hitung(1798.98f - 11.5f);
    const engine::Color4 colour = timer->getTextColor();
    b->hitung(1.0f);  // 10.5 left: no beep yet
    EXPECT_EQ(countOf(engine::Audio::instance().records(), "sound/beep.mp3", from), 0);
    h.wait(0.1);
    EXPECT_EQ(timer->getTextColor(), colour);
    EXPECT_FLOAT_EQ(timer->getScale(), 1.0f);
    b->hitung(1.0f);  // 9.5
    EXPECT_EQ(timer->getString(), "00:00:09");
    EXPECT_EQ(countOf(engine::Audio::instance().records(), "sound/beep.mp3", from), 1);
    const engine::Color4 red = timer->getTextColor();
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 100);
    h.wait(0.1);
    EXPECT_GT(timer->getScale(), 1.1f);  // the pulse
    h.wait(10.2);  // the engine's own steps, down to the end: every one beeps
    EXPECT_EQ(countOf(engine::Audio::instance().records(), "sound/beep.mp3", from), 11);
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 0);
    EXPECT_EQ(storedRecord(h, 0).size(), 2u);
}

TEST_F(Bermain2Exam, HomeAndBackDoNothingBeforeTheStartAndOneClockRunsForADoubleTap) {
    auto& h = open({plain(3), plain(1)}, false);  // a second subject keeps the try-out open
    h.key("back");
    tapNode(h, "stage/btn_home.png");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Bermain2");
    EXPECT_TRUE(h.hasText("WAKTU PENGERJAAN :"));
    EXPECT_FALSE(h.hasText("Ya"));
    engine::Node* mulai = h.findNode("mainmenu/btn_mulai.png");
    ASSERT_TRUE(mulai);
    const engine::Vec2 at = h.screenCentreOf(*mulai);
    h.tap(at);
    h.wait(0.1);
    h.tap(at);
    h.wait(4.95);
    auto* timer = dynamic_cast<engine::Label*>(h.findNode("bermain2-timer"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getString(), "00:29:56");  // 4.5 s after the intro left, one step a second
    EXPECT_EQ(h.store().getText("tanggal_ujian", ""), StoredKeys::today(StoredKeys::kLongDate));
    EXPECT_TRUE(h.store().getBool("sedang_ujian", false));
}

TEST_F(Bermain2Exam, YaOnTheExitConfirmationStoresNothing) {
    auto& h = open({plain(4)});
    answer(h, true);
    answer(h, true);
    tapNode(h, "stage/btn_home.png");
    h.wait(0.6);
    EXPECT_TRUE(h.hasText(
        "Apakah kamu yakin ingin keluar? Semua jawaban benar di mata pelajaran ini akan direset."));
    tapText(h, "Ya");
    tapText(h, "Ya");
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "PilihMapel");
    EXPECT_FALSE(h.store().has("nilai_0_ujian"));
    EXPECT_FALSE(h.store().has("xml0_ujian"));
    h.wait(2.0);
    openExam(h, 0);  // still to be taken
    EXPECT_TRUE(h.hasText("MATA PELAJARAN :"));
}

TEST_F(Bermain2Exam, TheTimeRunningOutUnderTheExitConfirmationEndsTheExamOnce) {
    auto& h = open({plain(3), plain(1)});  // a second subject keeps the try-out open
    answer(h, true);
    h.key("back");
    h.wait(0.6);
    ASSERT_TRUE(h.findLabel("Tidak"));
    exam(h)->hitung(1800);
    exam(h)->hitung(1);
    h.key("back");
    tapText(h, "Ya");
    h.wait(1.5);
    ASSERT_TRUE(h.hasText("Waktu Habis!"));
    h.key("back");
    h.key("back");
    h.wait(0.7);
    EXPECT_EQ(h.sceneClass(), "Hasil");
    EXPECT_EQ(resultsShown(game()), 1);
    EXPECT_TRUE(h.hasText("Benar : 1"));
    EXPECT_TRUE(h.hasText("Salah : 2"));
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 33);
    EXPECT_EQ(storedRecord(h, 0).size(), 3u);
}

TEST_F(Bermain2Exam, TheTimeRunningOutDuringTheLastFeedbackEndsTheExamOnce) {
    auto& h = open({plain(2), plain(1)});  // a second subject keeps the try-out open
    answer(h, false);
    answer(h, true, 0.5);
    exam(h)->hitung(1800);
    h.key("back");
    h.wait(4.5);  // the time-up panel goes on by itself
    EXPECT_EQ(h.sceneClass(), "Hasil");
    EXPECT_EQ(resultsShown(game()), 1);
    const auto items = storedRecord(h, 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].correct());
    EXPECT_TRUE(items[1].correct());
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 50);
}

// Taps during the feedback, or the exit confirmation opened and refused during it, never judge
// the question a second time: the exam keeps one item per question.
// A wrong pick turns red and the right option green; a right pick cheers.
TEST_F(Bermain2Exam, TheVerdictShowsOnThePickedAndTheRightOption) {
    auto& h = open({plain(2), plain(1)});  // a second subject keeps the try-out open
    answer(h, false, 0.3);
    engine::Button* right = dynamic_cast<engine::Button*>(h.findNode("0"));
    engine::Button* picked = dynamic_cast<engine::Button*>(h.findNode("1"));
    ASSERT_TRUE(right && picked);
    EXPECT_EQ(picked->normalFile(), "bermain/btn_pilihan_salah.png");
    EXPECT_EQ(right->normalFile(), "bermain/btn_pilihan_benar.png");
    EXPECT_FALSE(h.findNode("benar"));
    h.wait(1.8);
    answer(h, true, 0.3);
    EXPECT_TRUE(h.findNode("benar"));
    EXPECT_TRUE(h.findNode("benar-partikel"));
}

TEST_F(Bermain2Exam, AQuestionIsJudgedOnce) {
    auto& h = open({plain(3), plain(1)});  // a second subject keeps the try-out open
    answer(h, false, 0.3);
    answer(h, true, 0.3);  // a second tap in the feedback: only the badge
    tapNode(h, "stage/btn_home.png");
    h.wait(0.7);
    tapText(h, "Tidak");
    h.wait(1.5);
    EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
    answer(h, true, 0.1);
    answer(h, true, 0.1);
    h.wait(2.0);
    answer(h, true);
    h.wait(1.0);
    EXPECT_EQ(h.sceneClass(), "Hasil");
    const auto items = storedRecord(h, 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].correct());
    EXPECT_TRUE(items[1].correct());
    EXPECT_TRUE(items[2].correct());
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 66);
}

TEST_F(Bermain2Exam, TheToolsPanelCoversTheQuestionUntilItIsClosed) {
    auto& h = open({plain(3), plain(1)}, false);
    // Before the start the tools are not there to open.
    ASSERT_TRUE(h.findNode("alat"));
    EXPECT_EQ(h.findNode("alat")->getScale(), 0);
    startExam(h);
    tapNode(h, "alat");
    h.wait(0.7);
    engine::Node* panel = h.findNode("alat-panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPositionX(), 0);
    h.key("back");  // closes the tools, not the exam
    h.wait(0.7);
    EXPECT_EQ(h.sceneClass(), "Bermain2");
    EXPECT_FALSE(h.findNode("alat-panel"));
    EXPECT_FALSE(h.findLabel("Tidak"));
    answer(h, true);
    EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
    // Home with the tools open puts them away and asks.
    tapNode(h, "alat");
    h.wait(0.7);
    tapNode(h, "stage/btn_home.png");
    h.wait(0.7);
    EXPECT_TRUE(h.findLabel("Tidak"));
    tapText(h, "Tidak");
    h.wait(0.7);
    answer(h, true);
    EXPECT_TRUE(h.hasText("Soal 3 dari 3"));
}

TEST_F(Bermain2Exam, RecordsKeepTextsWithMarkupCharacters) {
    Q q;
    q.text = "Jika a &lt; b &amp; b &lt; c, maka?";
    q.right = "a &lt; c";
    q.wrong = {"c &lt; a"};
    auto& h = open({{q}, plain(1)});
    answer(h, false);
    h.wait(1.0);
    const auto items = storedRecord(h, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (tryout::AnswerItem{"Jika a < b & b < c, maka?", "a < c", "c < a"}));
}

TEST_F(Bermain2Exam, BackInTheForegroundTheSameQuestionAndTimeWait) {
    auto& h = open({plain(3), plain(1)});  // a second subject keeps the try-out open
    answer(h, true);
    auto* timer = dynamic_cast<engine::Label*>(h.findNode("bermain2-timer"));
    ASSERT_TRUE(timer);
    const std::string before = timer->getString();
    h.background();
    h.wait(120);
    h.foreground();
    h.frame();
    EXPECT_EQ(timer->getString(), before);
    EXPECT_TRUE(h.hasText("Soal 2 dari 3"));
}

TEST_F(Bermain2Exam, AnExamKilledHalfwayStoresNothing) {
    {
        auto& h = open({plain(3), plain(1)});  // a second subject keeps the try-out open
        answer(h, true);
        answer(h, true);
    }
    auto& h = restart();
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.findNode("nilai-0"))->getString(), "0");
    EXPECT_FALSE(h.store().has("xml0_ujian"));
    openExam(h, 0);
    EXPECT_TRUE(h.hasText("MATA PELAJARAN :"));
}

TEST_F(Bermain2Exam, ASubjectWithoutQuestionsEndsAtOnceWithNothingRight) {
    auto& h = open({plain(0)});
    EXPECT_EQ(h.sceneClass(), "Hasil");
    EXPECT_TRUE(h.hasText("Nilai : 0"));
    EXPECT_EQ(h.store().getInt("nilai_0_ujian", -1), 0);
    EXPECT_TRUE(storedRecord(h, 0).empty());
    EXPECT_EQ(h.store().getText("xml0_ujian", ""),
              tryout::recordXml(std::vector<tryout::AnswerItem>{}));
}

}  // namespace

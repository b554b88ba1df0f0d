// Reading an exam question aloud: the same speaker as in practice, while the clock runs on.
#include <gtest/gtest.h>

#include "../practice/ReadAloudFixture.h"
#include "TryoutFixture.h"
#include "engine/render/Label.h"
#include "quiz/ReadAloud.h"

namespace {

using namespace tryout_test;
using practice_test::heard;
using practice_test::speakable;

// Two questions of three options, every text with a clip; a second subject keeps the try-out open.
struct Exam {
    Exam() {
        std::vector<Q> qs(2);
        qs[0].text = "Soal ujian satu";
        qs[1].text = "Soal ujian dua";
        for (Q& q : qs) q.wrong = {"Salah satu", "Salah dua"};
        device.useBank({qs, plain(1)});
        speakable(device, {"Soal ujian satu", "Soal ujian dua", "Benar", "Salah satu", "Salah dua"});
    }
    Device device;
};

std::string timeShown(engine::testing::Harness& h) {
    auto* timer = dynamic_cast<engine::Label*>(h.findNode("bermain2-timer"));
    return timer ? timer->getString() : "";
}

TEST(ExamReadAloud, ATapReadsTheQuestionAndItsOptionsWhileTheClockRuns) {
    Exam e;
    GameHarness game(e.device.options());
    auto& h = game.harness;
    toPilihMapel(h);
    openExam(h, 0);
    startExam(h);
    engine::Audio::instance().clearRecords();
    const std::string before = timeShown(h);
    tapNode(h, "baca");
    h.wait(0.1);
    const auto first = heard();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0] == "baca/t0.mp3" || first[0] == "baca/t1.mp3") << first[0];
    engine::Node* glow = h.findNode("baca-sorot");  // the card is marked as it is read
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getParent(), h.findNode("bermain2-card"));
    h.wait(12);
    // the question, then three letters each with its option
    EXPECT_EQ(heard().size(), 7u);
    EXPECT_FALSE(h.findNode("baca-sorot"));
    EXPECT_EQ(before, "00:29:59");
    EXPECT_EQ(timeShown(h), "00:29:47");  // twelve more steps of the clock while it read
    // A second tap stops a reading under way.
    engine::Audio::instance().clearRecords();
    tapNode(h, "baca");
    h.wait(0.3);
    tapNode(h, "baca");
    h.wait(10);
    EXPECT_EQ(heard().size(), 1u);
}

TEST(ExamReadAloud, AnAnswerOrTheWayHomeStopsTheReading) {
    struct Case {
        const char* name;
        std::function<void(engine::testing::Harness&)> act;
    };
    const Case cases[] = {
        {"an answer", [](auto& h) { answer(h, false, 0.1); }},
        {"home", [](auto& h) { tapNode(h, "stage/btn_home.png"); }},
        {"the back key", [](auto& h) { h.key("back"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exam e;
        GameHarness game(e.device.options());
        auto& h = game.harness;
        toPilihMapel(h);
        openExam(h, 0);
        startExam(h);
        engine::Audio::instance().clearRecords();
        tapNode(h, "baca");
        h.wait(0.3);
        c.act(h);
        h.wait(1.2);  // the next question is up after an answer, but not read
        EXPECT_EQ(heard().size(), 1u);
    }
}

TEST(ExamReadAloud, TheSettingReadsEachQuestionAsItAppears) {
    Exam e;
    GameHarness game(e.device.options());
    auto& h = game.harness;
    h.store().setBool("baca_otomatis", true);
    toPilihMapel(h);
    openExam(h, 0);
    engine::Audio::instance().clearRecords();
    startExam(h);
    ASSERT_FALSE(heard().empty());
    const std::string firstQuestion = heard().front();
    engine::Audio::instance().clearRecords();
    answer(h, true);
    ASSERT_TRUE(h.hasText("Soal 2 dari 2"));
    ASSERT_FALSE(heard().empty());
    EXPECT_NE(heard().front(), firstQuestion);
}

}  // namespace

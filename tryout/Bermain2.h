#pragma once
// The timed exam of one try-out subject: up to 20 of its questions in random order, 30
// minutes, each answer judged at once with the right option shown. The last answer or the
// end of the time stores the score and the answer record and leads to the result; leaving
// through the exit confirmation stores nothing.
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "content/QuestionBank.h"
#include "engine/ui/Button.h"
#include "quiz/AnswerMark.h"
#include "quiz/NoticePanel.h"
#include "quiz/OptionList.h"
#include "quiz/ReadAloud.h"
#include "quiz/RightAnswer.h"
#include "quiz/ToolsPanel.h"

namespace engine {
class Label;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class Bermain2 : public screen::ScreenLayer {
public:
    static constexpr int kMaxQuestions = 20;
    static constexpr float kExamSeconds = 1800;

    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void mulaiClick();
    // An option chosen: judged when it is one of the question shown and answers count.
    void opsiClick(engine::Button& sender);
    void reload();
    void hitung(float elapsed);
    void homeClick();
    void yaClick();
    void tidakClick();
    void helpClick();
    void closeBantuanClick();

private:
    enum class Phase {
        Intro,     // the intro panel waits for the start
        Starting,  // the start was taken (a second tap starts nothing) and the intro leaves
        Asking,    // the clock runs and the question waits for an answer
        Judged,    // no answer counts until the next question's options exist
        Ended,     // ending or leaving: no answer, no clock, no second end
    };

    void chooseQuestions();
    void buildHeader();
    void buildPlay();
    void buildTools();
    void buildIntro();
    std::shared_ptr<engine::Node> buildExitConfirm();
    // The card and options of the question at pos_, in place of the old ones; new ones start
    // narrow when `narrow`.
    void showQuestion(bool narrow);
    std::shared_ptr<engine::Node> buildCard(const Question& question, float& height);
    void judge(engine::Button& button);
    void appendItem(const std::string& soal, const std::string& benar,
                    const std::string& jawabanmu);
    // `timeUp`: the clock ran out, which a panel tells before the result.
    void endExam(bool timeUp = false);
    void pulseClock();
    void setPlayEnabled(bool on);
    bool canAnswer() const;
    // The intro has left: the clock runs, or ran until the end.
    bool started() const { return phase_ != Phase::Intro && phase_ != Phase::Starting; }
    bool ended() const { return phase_ == Phase::Ended; }
    void keyBack();
    // The question and its options as shown, for reading aloud; read at once when the
    // player has chosen to hear every question as it appears.
    quiz::ReadAloud::Texts shownTexts() const;
    void readIfChosen();

    int stage_ = 0;
    std::string namaMapel_;
    std::vector<Question> bank_;
    std::vector<int> order_;  // the exam's questions, as indices into bank_, in asking order
    int pos_ = 0;
    int benar_ = 0, salah_ = 0;
    float remaining_ = kExamSeconds;
    std::string log_;  // the answer log: one item per answered question

    Phase phase_ = Phase::Intro;

    screen::Header header_;
    engine::Node* timerBox_ = nullptr;
    engine::Label* timerText_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    // A count of answers over the card: its box and the number in it.
    struct Counter {
        engine::Sprite* box = nullptr;
        engine::Label* number = nullptr;
    };
    Counter benarCounter_, salahCounter_;
    engine::Node* card_ = nullptr;
    quiz::OptionList options_;
    quiz::AnswerMark mark_;
    quiz::RightAnswer rightAnswer_;
    engine::Sprite* cross_ = nullptr;
    quiz::ToolsPanel tools_;
    quiz::ReadAloud readAloud_;
    engine::Node* introDim_ = nullptr;
    engine::Node* intro_ = nullptr;
    screen::Modal exitConfirm_;
    quiz::NoticePanel timeUp_;
};

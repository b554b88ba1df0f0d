#pragma once
// The practice-play screen: one question of the chosen subject with its options in random
// order, the hearts left, and the verdict. A right answer solves the level, opens the next
// and shows it on a fresh screen; losing the last heart asks whether to go on or to start
// the subject over. Under the question lie the helps: one per question, and a panel with
// ways to earn more. Each question is a screen of its own.
#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/Screen.h"
#include "content/QuestionBank.h"
#include "engine/ui/Button.h"
#include "practice/HelpCount.h"
#include "practice/HelpPanel.h"
#include "practice/HelpRow.h"
#include "practice/TwoPick.h"
#include "practice/EnabledState.h"
#include "practice/FinishedPanel.h"
#include "practice/QuestionShare.h"
#include "quiz/AnswerMark.h"
#include "quiz/OptionList.h"
#include "quiz/ReadAloud.h"
#include "quiz/RightAnswer.h"
#include "quiz/ToolsPanel.h"

namespace engine {
class Label;
class Scale9Sprite;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class Bermain : public screen::ScreenLayer, public PracticeHost {
public:
    // The play screen running now, for the host's callbacks; null when none runs.
    static Bermain* instance;

    static std::shared_ptr<engine::Scene> createScene();
    ~Bermain() override;
    bool init();

    // An option chosen: judged, or the first of two picks.
    void opsiClick(engine::Button& button);
    void wrong();
    void reload();
    void homeClick();
    void yaClick();
    void tidakClick();
    void HitungSoalBenar();
    // The help buttons; the button's tag says which.
    void hintClick(engine::Button* button);
    // The help confirmed with "Ya": applied at no cost.
    void habisCloseIklan();
    void helpClick() { tools_.open(); }
    void closeBantuanClick() { tools_.close(); }
    void shareClick() { share_.shareClick(); }
    quiz::ToolsPanel& tools() { return tools_; }

    // PracticeHost
    void lanjutMain() override;
    // The help asked for, granted by the host: applied and paid from the count.
    void showDialogHint() override;
    void addHintAmount() override;
    void failedDialogHint() override {}

private:
    enum class Phase {
        Asking,     // the question waits for an answer
        Judging,    // an answer is being judged, or was judged right: the options are done
        GameOver,   // the last heart is lost and the dialog has not been answered
        HelpAsked,  // a help's confirmation is open and not answered
        HelpTaken,  // the confirmation is answered and closing
        Leaving,    // a switch to another screen has begun
    };

    bool readQuestion();
    void backToGrid(const char* why);
    void buildHeader();
    void buildPlay();
    std::shared_ptr<engine::Scale9Sprite> buildPanel();
    void buildOptions(engine::Node& container);
    std::shared_ptr<engine::Node> buildDialog();
    void buildFeedback();
    void buildHelps(engine::Node& container, float y);

    void right(engine::Button& button);
    void wrongAnswer(engine::Button& button);
    void showGameOver();
    void showDialog(const char* title, const char* message);
    void askForHelp(int kind);
    void declineHelp();
    void applyHelp(int kind);
    void removeWrongOptions(int count);
    void openHelpPanel();
    void helpPanelClosed();
    void pickTwo(engine::Button& button);
    void showPick(int position);
    void showSecondMark(const engine::Button& button);
    void resume();
    void leaveToGrid(float seconds);
    // The subject's last question is solved: its panel, then the grid.
    void showFinished();
    void shrinkPlay();
    // Every option but those a help removed.
    void setOptionsEnabled(bool on);
    // What the player answers and leaves with: the options and the header's buttons.
    void setAnswerControlsEnabled(bool on);
    void resetOptionPictures();
    void keyBack();
    void buildTools();
    // The question and the options as shown, for reading aloud; a removed option is not read.
    quiz::ReadAloud::Texts shownTexts() const;
    // An answer is being judged, or the game is over: no option, help or reading counts.
    bool judged() const { return phase_ == Phase::Judging || phase_ == Phase::GameOver; }

    // The question shown.
    int stage_ = 0, index_ = 0, count_ = 0;
    std::string subjectName_;
    Question question_;
    practice::HelpCount hint_;
    practice::HelpRow helps_;
    practice::HelpPanel helpPanel_;
    practice::TwoPick twoPick_;
    quiz::ReadAloud readAloud_;
    int hintKind_ = 0;  // the help asked for last

    screen::Header header_;
    std::vector<engine::Sprite*> hearts_;
    engine::ScrollView* scroll_ = nullptr;
    engine::Scale9Sprite* panel_ = nullptr;
    quiz::OptionList options_;
    quiz::AnswerMark mark_;
    quiz::RightAnswer rightAnswer_;
    engine::Sprite* feedback_ = nullptr;  // "Salah!" or "Game Over"

    // The dialog of the game over and of the helps: each opening fills and lays it out.
    struct Dialog {
        engine::Scale9Sprite* panel = nullptr;
        engine::Label* title = nullptr;
        engine::Label* message = nullptr;
        engine::Node* ya = nullptr;
        engine::Node* tidak = nullptr;
    };
    screen::Modal dialog_;
    Dialog dialogParts_;

    quiz::ToolsPanel tools_;
    practice::EnabledState underTools_;  // what the tools panel covers, as it was when it opened
    practice::HelpRow::State helpsUnderTools_;
    practice::QuestionShare share_;
    quiz::NoticePanel finished_;  // the subject's last question is solved

    Phase phase_ = Phase::Asking;
};

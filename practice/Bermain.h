#pragma once
// The practice-play screen: one question of the chosen subject with its options in random
// order, the hearts left, and the verdict. A right answer solves the level, opens the next
// and shows it on a fresh screen; losing the last heart asks whether to go on or to start
// the subject over. Each question is a screen of its own.
#include <memory>
#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/Screen.h"
#include "content/QuestionBank.h"
#include "engine/ui/Button.h"
#include "practice/EnabledState.h"
#include "practice/QuestionShare.h"
#include "practice/ToolsPanel.h"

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

    void opsiClick(engine::Button* button, engine::Button::TouchEvent event);
    void wrong();
    void reload();
    void homeClick();
    void yaClick();
    void tidakClick();
    void HitungSoalBenar();
    void helpClick() { tools_.open(); }
    void closeBantuanClick() { tools_.close(); }
    void shareClick() { share_.shareClick(); }
    practice::ToolsPanel& tools() { return tools_; }

    // PracticeHost
    void lanjutMain() override;
    // The helps are not on this screen yet, so a granted help or reward finds nothing to do.
    void showDialogHint() override {}
    void addHintAmount() override {}
    void failedDialogHint() override {}

private:
    struct Option {
        engine::Button* button = nullptr;
        engine::Sprite* letter = nullptr;
        int position = 0;
    };

    bool readQuestion();
    void backToGrid(const char* why);
    void buildHeader();
    void buildPlay();
    std::shared_ptr<engine::Scale9Sprite> buildPanel();
    std::vector<std::shared_ptr<engine::Button>> buildOptions();
    std::shared_ptr<engine::Node> buildDialog();
    void buildFeedback();

    void right(engine::Button& button);
    void wrongAnswer(engine::Button& button);
    void showGameOver();
    void resume();
    void leaveToGrid(float seconds);
    void shrinkPlay();
    void setOptionsEnabled(bool on);
    void resetOptionPictures();
    void letterPicture(int position, bool pressed);
    void keyBack();
    void buildTools();

    // The question shown.
    int stage_ = 0, index_ = 0, count_ = 0;
    Question question_;
    std::vector<int> order_;  // source index at each display position
    int hint_ = 0;

    screen::Header header_;
    std::vector<engine::Sprite*> hearts_;
    engine::ScrollView* scroll_ = nullptr;
    engine::Scale9Sprite* panel_ = nullptr;
    std::vector<Option> options_;
    engine::Sprite* mark_ = nullptr;
    engine::Sprite* feedback_ = nullptr;

    screen::Modal dialog_;
    engine::Scale9Sprite* dialogPanel_ = nullptr;
    engine::Label* dialogTitle_ = nullptr;
    engine::Label* dialogMessage_ = nullptr;
    engine::Node* yaButton_ = nullptr;
    engine::Node* tidakButton_ = nullptr;

    practice::ToolsPanel tools_;
    practice::EnabledState underTools_;  // what the tools panel covers, as it was when it opened
    practice::QuestionShare share_;

    bool verdict_ = false;   // an answer is being judged or was judged right: options are done
    bool gameOver_ = false;  // the last heart is lost and the dialog has not been answered
    bool answered_ = false;  // "Ya" or "Tidak" was taken for this opening
    bool leaving_ = false;   // a switch to another screen has begun
};

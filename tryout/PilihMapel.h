#pragma once
// The try-out's subject list: one row per subject with its score in the try-out under way. A
// subject without a score starts its exam, one with a score opens its answer review. Shown
// with every subject scored, it closes the try-out into the history. The certificate button
// shows the try-out's certificate, after a warning while it is unfinished.
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "content/QuestionBank.h"

namespace engine {
class Button;
class Label;
class Scene;
}  // namespace engine

class PilihMapel : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void buttonClick(engine::Button* sender);
    void cetakClick();
    void yaClick();
    void tidakClick();
    void homeClick();

private:
    void buildHeader();
    void buildList();
    void buildCetak();
    std::shared_ptr<engine::Node> buildWarning();
    void closeTryoutIfDone();
    void setButtonsEnabled(bool on);
    void shrinkAll();
    void leaveForCertificate(const std::string& entry, bool quiet);
    void backKey();

    screen::Header header_;
    std::vector<Subject> subjects_;
    std::vector<int> scores_;      // as read when the screen was built, kept after a close
    std::vector<int> untakeable_;  // subjects without a question to ask
    std::vector<std::shared_ptr<engine::Button>> buttons_;
    engine::Button* cetak_ = nullptr;
    screen::Modal warning_;
    int done_ = 0;
    bool complete_ = false;
    std::string entry_;  // the history entry of this try-out, once known
};

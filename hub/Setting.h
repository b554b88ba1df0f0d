#pragma once
// The settings: music switch, the switch that reads each question aloud, rating, the maker's
// other apps, mail, the social page, the usage report, and the reset of the practice progress
// (the one piece of work done off the frame thread).
#include <functional>
#include <memory>
#include <vector>

#include "app/GrownUpCheck.h"
#include "app/Screen.h"

namespace engine {
class Label;
class MenuItemImage;
class Scene;
}  // namespace engine

class Setting : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void homeClick();
    void musicClick();
    void bacaClick();
    void laporanClick();
    void resetClick();
    void yaClick();
    void tidakClick();
    // The parent's page, through the grown-up check.
    void orangTuaClick();
    // A way out of the game (rating, the maker's pages, mail), through the grown-up check.
    void linkClick(std::function<void()> link);

    bool isResetting() const { return resetting_; }

private:
    void buildButtons(float rowY);
    std::shared_ptr<engine::Node> buildConfirmation();
    std::shared_ptr<engine::Node> buildProgress();
    void showMusicState(bool off);
    void showBacaState(bool on);
    void shrinkButtons();
    void resetDone(bool stored);

    screen::Header header_;
    engine::Node* title_ = nullptr;  // the title picture (or its stand-in)
    engine::MenuItemImage* music_ = nullptr;
    engine::MenuItemImage* baca_ = nullptr;
    std::vector<engine::MenuItemImage*> buttons_;  // in the order of their delays
    screen::Modal confirm_;
    screen::Modal progress_;
    screen::GrownUpCheck check_;
    engine::Node* parents_ = nullptr;  // the parent's page button
    engine::Label* progressLabel_ = nullptr;
    bool resetting_ = false;
};

#pragma once
// The try-out history: one box per finished try-out, newest on top, with its date, average,
// total and number of subjects and a button to its certificate; and the button that starts a
// try-out or continues the one under way.
#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "tryout/History.h"

namespace engine {
class Button;
class Label;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class Riwayat : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    void homeClick();
    void mulaiClick();
    void lihatClick(engine::Button* sender);

private:
    void buildHeader();
    void buildMainButton();
    void buildCaption();
    void buildHistory();
    void showEmpty(const char* why);
    // Boxes are made as they scroll into view and hidden out of it, so a long history costs
    // what the few boxes in view cost.
    void showBoxesInView(bool entrance);
    engine::Node* entryBox(int index);
    // The exit animations every handler shares; false when a leave is already under way.
    bool leave(std::function<std::shared_ptr<engine::Scene>()> next);

    screen::Header header_;
    engine::Button* mulai_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::Sprite* garis_ = nullptr;
    engine::Label* emptyText_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    float innerHeight_ = 0;

    std::vector<tryout::HistoryEntry> entries_;         // oldest first
    std::vector<std::shared_ptr<engine::Node>> boxes_;  // by entry, null until first in view
    std::vector<engine::Node*> shown_;                  // the boxes in view
    bool historyShown_ = true;
};

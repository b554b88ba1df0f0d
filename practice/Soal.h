#pragma once
// The level grid of the chosen subject: pages of twenty numbered buttons, each locked, open
// or solved, the hearts left, and the page plate with its arrows. An open or solved level
// starts the play screen on that question.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/Screen.h"

namespace engine {
class Button;
class Label;
class MenuItemImage;
class PageView;
class Scene;
class Sprite;
}  // namespace engine

class Soal : public screen::ScreenLayer {
public:
    static constexpr int kPerPage = 20;
    static constexpr int kPerRow = 4;
    // Per subject, the levels that were open when its grid was last shown in this run, so a
    // level opened since then can greet the child.
    static std::map<int, std::vector<bool>> lastShownOpen;

    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    void tombolClick(engine::Button* button);
    void nextClick();
    void prevClick();
    void homeClick();

private:
    void buildPlate();
    void buildGrid();
    void addLevelButton(engine::Node& page, int level, engine::Vec2 at);
    void buildSubjectName();
    void showPage();
    void shrinkAll();
    void greetOpened(engine::Button& button, int level);
    void shake(engine::Button& button);

    engine::Sprite* plate_ = nullptr;
    engine::Label* plateLabel_ = nullptr;
    engine::MenuItemImage* next_ = nullptr;
    engine::MenuItemImage* prev_ = nullptr;
    engine::PageView* pages_ = nullptr;
    std::vector<engine::Button*> buttons_;
    std::set<engine::Button*> shaking_;  // locked levels shaking after a tap
    std::vector<bool> open_;             // per level, as this grid shows it
    int pageCount_ = 0;
};

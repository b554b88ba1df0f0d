#pragma once
// The level grid of the chosen subject: pages of twenty numbered buttons, each locked, open
// or solved, the hearts left, and the page plate with its arrows. An open or solved level
// starts the play screen on that question.
#include <memory>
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
    void showPage();
    void shrinkAll();

    engine::Sprite* plate_ = nullptr;
    engine::Label* plateLabel_ = nullptr;
    engine::MenuItemImage* next_ = nullptr;
    engine::MenuItemImage* prev_ = nullptr;
    engine::PageView* pages_ = nullptr;
    std::vector<engine::Button*> buttons_;
    int pageCount_ = 0;
};

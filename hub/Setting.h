#pragma once
// The settings: music switch, rating, the maker's other apps, mail, the social page, the
// usage report, and the reset of the practice progress (the one piece of work done off the
// frame thread).
#include <memory>
#include <vector>

#include "app/Screen.h"
#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
class Label;
class Menu;
class MenuItemImage;
class Scale9Sprite;
class Scene;
class Sprite;
}  // namespace engine

class Setting : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    void homeClick();
    void musicClick();
    void laporanClick();
    void resetClick();
    void yaClick();
    void tidakClick();

    bool isResetting() const { return resetting_; }

private:
    void buildButtons(float c);
    void buildConfirmation();
    void buildProgress();
    void showMusicState(bool off);
    void setButtonsEnabled(bool enabled);
    void shrinkButtons();
    void resetDone(bool finished);

    screen::ScrollingBackground background_;
    screen::Header header_;
    engine::Node* title_ = nullptr;  // the title picture (or its stand-in)
    engine::Menu* menu_ = nullptr;
    engine::MenuItemImage* music_ = nullptr;
    std::vector<engine::MenuItemImage*> buttons_;  // in the order of their delays
    engine::ColorLayer* dim_ = nullptr;
    engine::Scale9Sprite* confirm_ = nullptr;
    engine::Scale9Sprite* progress_ = nullptr;
    engine::Label* progressLabel_ = nullptr;
    bool resetting_ = false;
    bool leaving_ = false;  // the exit to the main menu has begun
};

#pragma once
// The hub: the player's name with an avatar and renaming, the four ways on (practice,
// try-out, rest-break games, settings), and on the back key the question whether to leave.
#include <functional>
#include <memory>
#include <string>

#include "app/GrownUpCheck.h"
#include "app/Screen.h"

namespace engine {
class Button;
class EditBox;
class Label;
class MenuItemImage;
class Scale9Sprite;
class Scene;
}  // namespace engine

class MainMenu : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void editName();
    void okClick();
    void batalClick();
    void mainclick();
    void tryOutClick();
    void istirahatClick();
    void settingClick();
    void nantiClick();
    void reviewClick();
    void tidakClick();
    void backKey();
    // Another child plays: the profile chooser.
    void gantiClick();

    // Rebuilds the solved-level table from the store.
    void LoadDataLevel();
    const std::string& levelDigest() const { return levels_; }

private:
    void buildNameBox();
    // The name as the box shows it, the box as wide as the name needs.
    void showName(const std::string& name);
    void buildButtons();
    void buildTitle();
    std::shared_ptr<engine::Node> buildExitPanel();
    std::shared_ptr<engine::Node> buildNamePanel();
    // Leaves for another area: the title flies up, the buttons shrink and, with `moveNameBox`,
    // the name box rises away.
    void leaveFor(std::function<std::shared_ptr<engine::Scene>()> next, bool moveNameBox);

    engine::Scale9Sprite* nameBox_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Button* editButton_ = nullptr;
    engine::Node* switchButton_ = nullptr;  // the switch to another child
    float nameLeft_ = 0;  // where the name may begin, clear of the avatar
    engine::Node* title_ = nullptr;  // the title picture (or its stand-in)
    engine::MenuItemImage* play_ = nullptr;
    engine::MenuItemImage* tryOut_ = nullptr;
    engine::MenuItemImage* games_ = nullptr;
    engine::MenuItemImage* settings_ = nullptr;
    screen::Modal exitPanel_;
    screen::Modal namePanel_;
    screen::GrownUpCheck check_;
    engine::EditBox* nameInput_ = nullptr;
    int counter_ = 0;
    std::string levels_;
};

#pragma once
// "Siapa yang bermain?": every child's picture and name; a tap plays as that child. "Tambah"
// makes a new profile with a name and one of the animal pictures; a profile's small cross
// deletes it after the grown-up check.
#include <memory>
#include <vector>

#include "app/GrownUpCheck.h"
#include "app/Screen.h"

namespace engine {
class EditBox;
class Label;
class Scene;
class Sprite;
}  // namespace engine

class PilihProfil : public screen::ScreenLayer {
public:
    static constexpr const char* kTitle = "Siapa yang bermain?";
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void homeClick();
    void profileClick(int id);
    void addClick();
    void chooseAvatar(int avatar);
    void saveClick();
    void deleteClick(int id);
    void yaClick();
    void tidakClick();
    void backKey();

private:
    void buildCards();
    std::shared_ptr<engine::Node> buildAddPanel();
    std::shared_ptr<engine::Node> buildDeletePanel();
    void leaveToMenu();

    screen::Header header_;
    std::vector<engine::Node*> cards_;
    screen::Modal addPanel_;
    screen::Modal deletePanel_;
    screen::GrownUpCheck check_;
    engine::EditBox* nameInput_ = nullptr;
    std::vector<engine::Node*> avatarChoices_;
    engine::Label* deleteQuestion_ = nullptr;
    int avatar_ = 0;
    int deleting_ = 0;  // the profile the delete panel asks about
};

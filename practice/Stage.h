#pragma once
// The subject list: one button per subject of the question bank with its icon, its name and
// how many of its questions the player has solved. Choosing one opens its level grid.
#include <memory>
#include <vector>

#include "app/Screen.h"
#include "content/QuestionBank.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

class Stage : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    void buttonClick(engine::Button* button);
    void homeClick();

private:
    void buildList();
    void shrinkButtons();

    screen::Header header_;
    std::vector<Subject> subjects_;
    std::vector<engine::Button*> buttons_;
};

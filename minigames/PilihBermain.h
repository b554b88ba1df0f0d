#pragma once
// The rest-break chooser: a scrolling column of the four games; a tap starts one.
#include <memory>
#include <vector>

#include "app/Screen.h"

namespace engine {
class Scene;
}

class PilihBermain : public screen::ScreenLayer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void buttonClick(engine::Node* sender);
    void homeClick();

private:
    std::shared_ptr<engine::Node> buildRow(int tag);

    screen::Header header_;
    std::vector<std::shared_ptr<engine::Node>> rows_;  // held until the scene goes
    bool starting_ = false;  // a game was chosen: its fade is the way out, the back key is not heard
};

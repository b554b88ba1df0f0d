#pragma once
// The hub: the player's name and the ways into every area of the game.
#include <memory>
#include <string>

#include "app/Screen.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class MainMenu : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;

    // Rebuilds the solved-level table from the store.
    void LoadDataLevel();

private:
    screen::ScrollingBackground background_;
    int counter_ = 0;
    std::string levels_;
};

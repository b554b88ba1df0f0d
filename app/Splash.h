#pragma once
// The first screen: the maker's logo, then the product logo while the question bank is read,
// then the main menu.
#include <memory>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class Splash : public engine::Layer {
public:
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void nextCallback();
    void playNext();
    // Fills the solved-level table from the store (appending to it).
    void LoadSoal();

    int levelCount() const { return counter_; }
    const std::string& levelString() const { return levels_; }

private:
    int counter_ = 0;
    std::string levels_;
};

#pragma once
// What a right answer shows on both quiz screens, alongside the mark beside the option: the
// right-answer sound, a "Benar!" banner that pops up over the question and goes again, and a
// short burst of stars from the chosen option. None of it times what follows the answer.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace quiz {

class RightAnswer {
public:
    // The banner waits on `layer` at scale 0, centred at `centre`.
    void build(engine::Node& layer, engine::Vec2 centre, int z);
    // Where the banner shows, for a screen whose question moves it.
    void place(engine::Vec2 centre);
    // The sound, the banner, and the burst from `option`, drawn over it.
    void show(const engine::Node& option);
    // Gone quickly, as the screen leaves.
    void hide();
    engine::Sprite* banner() const { return banner_; }

private:
    engine::Sprite* banner_ = nullptr;
};

}  // namespace quiz

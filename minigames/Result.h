#pragma once
// The end of a basketball game: the final score and up to three stars in a box, and the way
// back to the main menu in portrait.
#include <memory>

#include "app/Screen.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Result : public screen::ScreenLayer {
public:
    // The values the next Result shows; set by createScene, read while it builds.
    static int score_result;
    static int bintang_result;
    static int bg_result;

    static std::shared_ptr<engine::Scene> createScene(int score, int stars, int bg);
    bool init();
    void levelClick();

private:
    void revealStar(int k);

    engine::Node* box_ = nullptr;  // the box (or its stand-in)
    engine::Sprite* stars_[3] = {};
};

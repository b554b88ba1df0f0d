#pragma once
// The result of one subject's exam: up to three stars, the score and the counts of right and
// wrong answers, a way to the answer review and a way back to the subject list. It stores
// nothing.
#include <memory>
#include <string>

#include "app/Screen.h"

namespace engine {
class DrawNode;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Hasil : public screen::ScreenLayer {
public:
    // The exam's outcome, kept across the switch.
    static int benar;
    static int salah;
    static std::string xml_pembahasan;

    static std::shared_ptr<engine::Scene> createScene(int benar, int salah,
                                                      const std::string& record);
    // The scene for the outcome held now.
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void closeClick();
    void detailClick();

    // benar * 100 / (benar + salah), rounded down; 0 when both are 0.
    static int score(int right, int wrong);
    // 3 for 81 to 100, 2 for 61 to 80, 1 for 41 to 60, 0 below.
    static int stars(int score);

private:
    void buildPanel(int score);
    void showStar(int k, bool last);
    // The panel and rays go, then `next`; false when already leaving.
    bool leave(std::function<std::shared_ptr<engine::Scene>()> next);

    engine::Node* dim_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* rays_[2] = {nullptr, nullptr};
    engine::Sprite* fullStars_[3] = {nullptr, nullptr, nullptr};
    double readyAt_ = 0;  // the panel has grown in
};

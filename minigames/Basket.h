#pragma once
// Basketball: drag back anywhere to aim along a dotted arc, let go to throw; a ball that drops
// through the hoop scores 10. After 90 seconds the score goes to the result screen.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/Screen.h"
#include "engine/base/Geometry.h"
#include "minigames/MiniGame.h"

namespace engine {
class Button;
class Label;
class Node;
class PhysicsBody;
class PhysicsContact;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

class Basket : public screen::ScreenLayer {
public:
    static constexpr int kDots = 40;
    static constexpr float kDotStep = 0.025f;  // seconds of flight between two aim dots
    static constexpr float kGameSeconds = 90;
    static constexpr int kPointsPerBasket = 10;
    // The labels the contact rules read.
    static constexpr uint32_t kBall = 1, kGround = 2, kRightRim = 5, kLeftRim = 6, kBackboard = 7, kUpperSensor = 8,
                              kLowerSensor = 9;

    // The ball touches the ground now, and for how long it has without a break.
    static bool nyentuhtanah;
    static float waktu;

    static std::shared_ptr<engine::Scene> createScene();
    bool init();
    void update(float dt) override;
    void updateWaktu(float dt);
    void backClick();

    int getScore() const { return score_; }
    float getTimeLeft() const { return timeLeft_; }
    int getBackground() const { return background_; }
    engine::Sprite* getBall() const { return ball_; }
    engine::Sprite* getDot(int i) const { return dots_[static_cast<size_t>(i)]; }
    bool isHanging() const;

private:
    void buildPictures();
    void buildBodies();
    void buildHud();
    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    bool contactBegin(engine::PhysicsContact& contact);
    void contactSeparate(engine::PhysicsContact& contact);
    void scoreBasket();
    void leaveFadingCopy();
    void respawn();
    void showDots(bool shown);
    void buildThrowHint(engine::Vec2 ball);
    void endGame();
    // The game ends once, for the result or the menu: its steps stop, nothing reacts any more
    // (exit_.hasBegun()) and the switch comes.
    void leave(std::function<std::shared_ptr<engine::Scene>()> next, float fadeSeconds);

    float timeLeft_ = kGameSeconds;
    int score_ = 0;
    int background_ = 0;
    bool hoopEntry_ = false;
    bool aiming_ = false;    // the touch under way began while the ball hung
    float stillFor_ = 0;     // seconds the flying ball has not moved
    engine::Vec2 touchStart_;
    engine::Sprite* ball_ = nullptr;
    engine::PhysicsBody* ballBody_ = nullptr;
    std::array<engine::Sprite*, kDots> dots_{};
    engine::Sprite* shadow_ = nullptr;
    engine::Node* throwHint_ = nullptr;  // until the first throw: a finger drawing the drag
    engine::Vec2 netAt_;
    engine::Sprite* plusOne_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* clockLabel_ = nullptr;
    minigame::ContactSounds contactSounds_;
};

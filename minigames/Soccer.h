#pragma once
// One-on-one soccer in landscape against the computer: two minutes, goals by the goal the
// ball enters, and a box with points and stars at the final whistle.
#include <functional>
#include <map>
#include <memory>

#include "app/Screen.h"
#include "minigames/Player.h"

namespace engine {
class ColorLayer;
class DrawNode;
class Label;
class MotionStreak;
class Node;
class PhysicsBody;
class PhysicsContact;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

class Soccer : public screen::ScreenLayer {
public:
    static constexpr float kMatchSeconds = 120;

    static std::shared_ptr<engine::Scene> createScene();
    ~Soccer() override;
    bool init();

    void Reset(int kind);
    void ShowKena();
    void homeClick();
    void reloadClick();
    void update(float dt) override;

    Player* child() const { return child_.get(); }
    Player* computer() const { return computer_.get(); }
    engine::Sprite* ball() const { return ball_; }
    bool hasEnded() const { return phase_ == Phase::Over; }
    float timeLeft() const { return timeLeft_; }

    // 10 for each goal of the child, minus 2 for each of the computer's; may be negative.
    static int pointsFor(int childGoals, int computerGoals);
    // One star always, two for any gain, three from 70 points.
    static int starsFor(int points);

private:
    // Playing: the match runs. Holding: after a reset everyone stands still for a moment while
    // the clock runs on. Over: the final whistle has gone and the result box shows.
    enum class Phase { Playing, Holding, Over };
    enum Control { kLeft, kRight, kJump, kKick, kControls };
    // Who holds a walking direction: fingers by their id, keyboard keys below zero.
    static constexpr int kKeyWalker = -1;

    bool buildField();
    void buildHud();
    bool buildPlayers();
    void buildResultBox();
    void listen();

    bool contactBegin(engine::PhysicsContact& contact);
    bool playerMeetsBall(const Player& player);
    void goal(bool forChild);
    void setSensors(bool on);
    void refreshScore();
    void endMatch();
    void leave(std::function<std::shared_ptr<engine::Scene>()> next);
    void revealStar(int index, float delay);
    void watchStrandedBall(float dt);
    bool ballStranded() const;
    Player* playerOf(const engine::PhysicsBody* body) const;

    // Walking: the newest finger or key that holds a walk button decides.
    void holdWalk(int who, Player::MovementType walk);
    void dropWalk(int who);
    void applyWalk();
    void touchesBegan(const std::vector<engine::Touch>& touches);
    void touchesMoved(const std::vector<engine::Touch>& touches);
    void touchesEnded(const std::vector<engine::Touch>& touches);
    void keyPressed(int code);
    void keyReleased(int code);
    int controlAt(engine::Vec2 point) const;
    void press(int control);
    void release(int control);

    Phase phase_ = Phase::Playing;
    float timeLeft_ = kMatchSeconds;
    int childGoals_ = 0, computerGoals_ = 0;
    float holdTimer_ = 0;
    int resetKind_ = 0;
    bool goalPending_ = false;  // a goal is in and its reset has not come yet
    bool sensorsOn_ = true;
    float strandedFor_ = 0;

    std::unique_ptr<Player> child_, computer_;
    std::map<int, Player::MovementType> walkers_;  // who holds a walk button, in order of pressing
    std::vector<int> walkOrder_;

    engine::Sprite* ball_ = nullptr;
    engine::PhysicsBody* ballBody_ = nullptr;
    engine::MotionStreak* trail_ = nullptr;
    engine::Sprite* goals_[2] = {nullptr, nullptr};
    engine::PhysicsBody* sensors_[2] = {nullptr, nullptr};
    engine::Label* timeLabel_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Sprite* controls_[kControls] = {};
    engine::Sprite* impact_ = nullptr;
    engine::ColorLayer* dim_ = nullptr;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* stars_[3] = {};
    engine::Node* rays_ = nullptr;
    engine::Label* pointsLabel_ = nullptr;
    float groundTop_ = 0;
};

#pragma once
// Squirrel jump: the squirrel runs between the shaft's walls and jumps on each tap, the
// camera follows it up past thorn groups, gems and numbered floors, and a thorn ends the game.
#include <deque>
#include <memory>
#include <vector>

#include "app/Screen.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Button.h"

namespace engine {
class ColorLayer;
class Label;
class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Scene;
class Sprite;
}  // namespace engine

class Bird;

class BirdClimb : public screen::ScreenLayer {
public:
    // The themes in order: the first at the start, the next at floors 10, 20 and 30.
    static const engine::Color3 colors[4];
    static engine::Color3 current_color;
    static constexpr float kFloorHeight = 1280;

    static std::shared_ptr<engine::Scene> createScene();
    BirdClimb();
    ~BirdClimb() override;
    bool init();
    void update(float dt) override;
    void onExit() override;

    void playClick(engine::Button* sender, engine::Button::TouchEvent event);
    void homeClick(engine::Button* sender, engine::Button::TouchEvent event);
    void reloadClick(engine::Button* sender, engine::Button::TouchEvent event);

    Bird* squirrel() const { return squirrel_.get(); }
    engine::Node* world() const;

private:
    // Waiting: the title and the play button show. Playing: the squirrel climbs. Caught: a
    // thorn has ended the game and the game-over group shows.
    enum class Phase { Waiting, Playing, Caught };
    enum class Leave { Home, Replay };

    void buildWalls();
    void buildWorld();
    void buildHud();
    void buildGameOver();
    void listen();
    engine::Button* addButton(engine::Node& parent, const char* picture, engine::Vec2 at,
                              void (BirdClimb::*handler)(engine::Button*, engine::Button::TouchEvent));
    // The phases every button shares; true on a release, when the action should run.
    bool buttonPhase(engine::Button* button, engine::Button::TouchEvent event, engine::Vec2 pressed);

    bool touchBegan();
    bool contactBegin(engine::PhysicsContact& contact);
    void turnFrom(const engine::PhysicsBody* wall);
    void die();
    void takeGem(engine::PhysicsBody* gem);
    void reachFloor();
    void changeTheme(engine::Color3 color);
    void buildBackdrop();
    static engine::Color3 backdropShade(engine::Color3 color);
    void addFloorLine(int number, float y);
    void addGem();
    void dropBelowCamera();
    void leave(Leave where);

    Phase phase_ = Phase::Waiting;
    float cameraBottom_ = 0;
    float nextLeftY_ = 0, nextRightY_ = 0;
    int floor_ = 1;
    int gems_ = 0;
    float nextFloorY_ = 0;
    // The floor lines still in the shaft, oldest first: the newest is the next floor's. Those
    // that fall below the camera go, as the thorns and gems do.
    std::deque<std::shared_ptr<engine::Label>> floorLabels_;
    std::vector<std::shared_ptr<engine::Sprite>> gemList_;

    std::unique_ptr<Bird> squirrel_;
    engine::ColorLayer* world_ = nullptr;
    engine::ColorLayer* backdrop_ = nullptr;  // behind the shaft, a pale shade of the floor's colour
    engine::PhysicsBody* walls_[2] = {nullptr, nullptr};  // left, right
    engine::Button* play_ = nullptr;
    engine::Label* floorLabel_ = nullptr;
    engine::Label* gemLabel_ = nullptr;
    engine::ColorLayer* fade_ = nullptr;
    engine::Sprite* overPicture_ = nullptr;
    engine::Label* overFloor_ = nullptr;
    engine::Button* home_ = nullptr;
    engine::Button* replay_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

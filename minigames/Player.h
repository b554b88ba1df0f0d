#pragma once
// One footballer of the soccer match: a picture with a physics body that walks, jumps and
// kicks the ball by setting velocities directly. The scene owns its players.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
class PhysicsBody;
}  // namespace engine

class Player {
public:
    enum MovementType { MOVE_LEFT = 0, MOVE_RIGHT = 1, MOVE_STOP = 2 };
    enum Direction { FACE_LEFT = 0, FACE_RIGHT = 1 };

    // Reach and closeness are measured from the foot within this distance of the ball.
    static constexpr float kReach = 125;

    // Null, with a log line, when the picture or its outline is missing.
    static std::unique_ptr<Player> create(engine::Node* parent, const std::string& picture, const std::string& outline);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void SetPosition(engine::Vec2 position);
    engine::Vec2 GetPosition() const;
    void SetDirection(Direction direction);
    Direction GetDirection() const { return direction_; }
    engine::Sprite* GetSprite() const { return sprite_; }
    engine::PhysicsBody* GetBody() const;
    // Keeps the ball and its body; a null ball is ignored.
    void SetBall(engine::Sprite* ball);

    void Update(float dt);
    void Jump();
    void Kick();
    void SetLanded(bool landed);
    void SetCurrentMovement(MovementType movement);
    MovementType GetCurrentMovement() const { return movement_; }
    bool IsJumping() const { return jumping_; }
    float GetPower() const { return power_; }

    // The foot in the coordinates of the field (the players' parent), the distance from it
    // to the ball, and whether the ball lies on the side the player faces.
    engine::Vec2 FootPoint() const;
    float Reach() const;
    bool BallInFront() const;
    // The launch angle a kick would give now, in degrees, or nothing when it would miss.
    bool KickAngle(float& degrees) const;

private:
    Player() = default;
    engine::PhysicsBody* ballBody() const;
    // A header may only send the ball up or forwards, never back over the player's head.
    float forwardOnly(float degrees) const;

    engine::Node* parent_ = nullptr;
    engine::Sprite* sprite_ = nullptr;
    engine::Node* foot_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::Sprite* flash_ = nullptr;
    engine::Sprite* ball_ = nullptr;
    bool markerAdded_ = false;

    MovementType movement_ = MOVE_STOP;
    bool movementPending_ = false;
    bool jumping_ = false;
    bool landed_ = true;
    float power_ = 800;
    float lobBonus_ = 0;
    engine::Vec2 lastValid_{};
    Direction direction_ = FACE_LEFT;
};

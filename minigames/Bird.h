#pragma once
// The flying bee (mode 0) of flappy bee and the climbing squirrel (mode 1) of squirrel jump:
// one sprite with its outline body, moved by the game's own gravity each frame.
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Bird {
public:
    static constexpr int kBee = 0;
    static constexpr int kSquirrel = 1;
    static constexpr float kGravity = -980;
    // The labels the contact rules read.
    static constexpr uint32_t kCollision = 1;
    static constexpr uint32_t kContactTest = 1;

    Bird(engine::Node* layer, int mode);

    void Fly();
    void Fall(float dt);
    void Animate();
    void StopAnimate();
    void StopFlying();
    void Flip();

    void SetPosition(engine::Vec2 position);
    engine::Vec2 GetPosition() const;
    engine::Sprite* getSprite() const { return sprite_; }
    // False when the outline was missing from "data.json" (logged): the game cannot run.
    bool hasBody() const { return hasBody_; }

    float verticalSpeed = 0;
    float horizontalSpeed = 0;
    bool dead = false;
    bool hold = false;
    bool settled = false;

    int getMode() const { return mode_; }
    bool isTrailOn() const { return trailOn_; }

private:
    void runWings();
    void show(const char* file);
    void dropTrail();

    int mode_;
    float trailTimer_ = 0;
    bool trailOn_ = false;
    int frameCounter_ = 0;
    engine::Node* layer_;
    engine::Size visibleSize_;
    engine::Vec2 visibleOrigin_;
    engine::Sprite* sprite_ = nullptr;
    bool hasBody_ = false;
};

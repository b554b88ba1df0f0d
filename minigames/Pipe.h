#pragma once
// The obstacle pairs of flappy bee: spawned at the right edge with a gate in their gap, moved
// left with the ground and dropped once they leave the screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Pipe {
public:
    static constexpr float kGround = 233;  // the ground line above the bottom of the screen
    static constexpr float kGap = 320;
    static constexpr float kSpeed = 300;   // per second, as the ground layer
    // The labels the contact rules read.
    static constexpr uint32_t kObstacle = 2;
    static constexpr uint32_t kGate = 3;

    Pipe();

    // The first call only starts the clock of spawns; every later one adds a pair on `batch`
    // and its gate on `layer`.
    void SpawnPipe(engine::Node* batch, engine::Node* layer);
    void update(float dt);

    // The part of the free height (0.5 to 0.9) at which the gap of a new pair starts.
    static float gapShare(int32_t draw);

    size_t size() const { return gates_.size(); }
    const std::vector<std::shared_ptr<engine::Sprite>>& uppers() const { return upper_; }
    const std::vector<std::shared_ptr<engine::Node>>& gates() const { return gates_; }

private:
    engine::Size visibleSize_;
    engine::Vec2 visibleOrigin_;
    bool started_ = false;
    std::vector<std::shared_ptr<engine::Sprite>> upper_;
    std::vector<std::shared_ptr<engine::Sprite>> lower_;
    std::vector<std::shared_ptr<engine::Node>> gates_;
};

#pragma once
// A fading ribbon behind a moving node: the game moves the streak (setPosition) each frame,
// and the streak leaves a textured band through the places it has been, each place fading
// out over `fade` seconds. A new place is taken once the streak has moved `minSeg` units
// from the last one; the band always reaches the streak's current position.
//
// The places are kept in the parent's space, so the band stays put while the streak moves
// on. The picture is stretched across the band's width (`stroke`) and along its length.
// reset() forgets every place: after a jump (a ball put back on the spot) no band is drawn
// from the old position to the new one.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class MotionStreak;
using MotionStreakPtr = std::shared_ptr<MotionStreak>;

class MotionStreak : public Node {
public:
    // A missing picture is warned about and the band is drawn in plain colour. A fade or
    // stroke that is not positive is warned about and replaced (0.1 s, 1 unit).
    static MotionStreakPtr create(float fade, float minSeg, float stroke, Color3 color,
                                  const std::string& texture);

    // Forgets every place taken so far.
    void reset();
    // The places taken and still visible, oldest first (parent space).
    std::vector<Vec2> points() const;
    float getFade() const { return fade_; }
    float getMinSeg() const { return minSeg_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

private:
    MotionStreak(float fade, float minSeg, float stroke, Color3 color, TexturePtr texture,
                 std::string file);
    void sample();

    struct Point {
        Vec2 pos;
        float age = 0;
    };
    float fade_, minSeg_, stroke_;
    TexturePtr texture_;
    std::string file_;
    std::vector<Point> points_;
    size_t maxPoints_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Vec2> path_;
};

}  // namespace engine

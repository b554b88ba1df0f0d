#pragma once
// Shapes built from triangles in the node's content space: rectangles, dots, circles, lines
// and polygons. Shapes accumulate until clear(); drawing reuses the built vertices.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Colour with float channels in 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4F(Color4 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

class DrawNode : public Node {
public:
    static DrawNodePtr create();

    // Filled axis-aligned rectangle between two corners (any order).
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    // Rectangle outline, `lineWidth` design units thick, centred on the edges.
    void drawRect(Vec2 origin, Vec2 destination, Color4F color, float lineWidth = 1);
    // Filled circle.
    void drawDot(Vec2 position, float radius, Color4F color);
    void drawSolidCircle(Vec2 center, float radius, unsigned segments, Color4F color);
    // Circle outline; with `lineToCenter` a radius is drawn at `angle` (radians) too.
    void drawCircle(Vec2 center, float radius, float angle, unsigned segments, bool lineToCenter,
                    Color4F color, float lineWidth = 1);
    void drawLine(Vec2 from, Vec2 to, Color4F color, float lineWidth = 1);
    // A line with round ends, `radius` design units either side of it.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // Convex polygon, filled, with an optional border.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth = 0,
                     Color4F border = {});
    void drawSolidPoly(const std::vector<Vec2>& points, Color4F color) { drawPolygon(points, color); }
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void clear();

    // Smooth edges: shapes are filled with their edges' pixels shaded by how much of them they
    // cover, where the renderer can (on the CPU; elsewhere edges stay sharp). Only with the
    // normal blend; touching shapes of one colour join without a seam but should not overlap.
    void setSmooth(bool smooth) { smooth_ = smooth; }
    bool isSmooth() const { return smooth_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    // Triangles built so far (three vertices each).
    size_t triangleCount() const { return local_.size() / 3; }

    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override;
    std::string describe() const override;

private:
    struct Vertex {
        Vec2 position;
        Color4F color;
    };
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color);  // a b c d around the edge
    void addFan(Vec2 center, float radius, unsigned segments, Color4F color);

    std::vector<Vertex> local_;
    std::vector<SDL_Vertex> design_;  // reused every frame
    BlendMode blend_ = BlendMode::Normal;
    bool smooth_ = false;
};

}  // namespace engine

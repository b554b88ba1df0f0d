/*
 * Turns shapes into coloured triangles and draws them as one batch. The shape methods end in
 * addTriangle(), directly or through quads and fans, which appends to local_ in node space. draw()
 * transforms and tints those vertices into design_ and passes them to the renderer, leaving local_
 * untouched, so a moved or faded node needs no rebuilding.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Enough segments that the edge looks round at the size it is drawn.
unsigned segmentsFor(float radius) {
    // A radius of 40 gives 30 segments; below 16 it stays at 12 and above 128 at 96.
    return static_cast<unsigned>(std::clamp(radius * 0.75f, 12.0f, 96.0f));
}

// Clamping comes first because a value above 1 would wrap in eight bits. 0.5 becomes 127.5 and
// rounds to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

DrawNodePtr DrawNode::create() { return std::make_shared<DrawNode>(); }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    local_.push_back({a, color});
    local_.push_back({b, color});
    local_.push_back({c, color});
}

// Splits along the diagonal from a to c, so corners given out of edge order would leave a wrong
// shape.
void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addFan(Vec2 center, float radius, unsigned segments, Color4F color) {
    if (radius <= 0) return;
    // Fewer than three segments enclose no area.
    segments = std::max(3u, segments);
    Vec2 previous = center + Vec2{radius, 0};
    for (unsigned i = 1; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 next = center + Vec2{radius * std::cos(a), radius * std::sin(a)};
        addTriangle(center, previous, next, color);
        // Neighbouring triangles reuse the same rim point, so no gap opens between them.
        previous = next;
    }
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
    const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
    if (x1 <= x0 || y1 <= y0) return;
    addQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color, float lineWidth) {
    const Vec2 a{origin.x, origin.y}, b{destination.x, origin.y};
    const Vec2 c{destination.x, destination.y}, d{origin.x, destination.y};
    drawLine(a, b, color, lineWidth);
    drawLine(b, c, color, lineWidth);
    drawLine(c, d, color, lineWidth);
    drawLine(d, a, color, lineWidth);
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color) {
    addFan(position, radius, segmentsFor(radius), color);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, unsigned segments, Color4F color) {
    addFan(center, radius, segments, color);
}

void DrawNode::drawCircle(Vec2 center, float radius, float angle, unsigned segments,
                          bool lineToCenter, Color4F color, float lineWidth) {
    if (radius <= 0) return;
    segments = std::max(3u, segments);
    // The ring straddles the radius: radius 10 with width 4 runs from 8 to 12. A line wider than
    // the diameter gets an inner radius of 0 and fills the circle.
    const float inner = std::max(0.0f, radius - lineWidth / 2), outer = radius + lineWidth / 2;
    for (unsigned i = 0; i < segments; ++i) {
        const float a0 = angle + kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = angle + kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        addQuad(center + d0 * inner, center + d0 * outer, center + d1 * outer, center + d1 * inner, color);
    }
    if (lineToCenter) drawLine(center, center + Vec2{std::cos(angle), std::sin(angle)} * radius, color, lineWidth);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color, float lineWidth) {
    const Vec2 dir = (to - from).normalized();
    // Coinciding ends give no direction to build a width on, so nothing is added.
    if (dir == Vec2{} || lineWidth <= 0) return;
    // Extend along the line too, so the corners of a rectangle outline close.
    const Vec2 along = dir * (lineWidth / 2);
    // The direction turned by a quarter circle. From (0, 0) to (10, 0) with width 2, the quad
    // spans -1 to 11 across and -1 to 1 up.
    const Vec2 side = Vec2{-dir.y, dir.x} * (lineWidth / 2);
    const Vec2 a = from - along, b = to + along;
    addQuad(a - side, b - side, b + side, a + side, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    if (radius <= 0) return;
    const Vec2 dir = (to - from).normalized();
    // When both ends coincide the body is left out and the round ends alone make a dot.
    if (dir != Vec2{}) {
        const Vec2 side = Vec2{-dir.y, dir.x} * radius;
        addQuad(from - side, to - side, to + side, from + side, color);
    }
    addFan(from, radius, segmentsFor(radius), color);
    addFan(to, radius, segmentsFor(radius), color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth,
                           Color4F border) {
    if (points.size() < 3) return;
    // The fan starts at the first point, so 5 points give 3 triangles; this fills correctly only
    // for convex outlines. A fill with zero alpha is skipped, leaving just the border.
    if (fill.a > 0)
        for (size_t i = 1; i + 1 < points.size(); ++i) addTriangle(points[0], points[i], points[i + 1], fill);
    // The remainder joins the last point back to the first. The border is added after the fill, so
    // it is drawn over it.
    if (borderWidth > 0)
        for (size_t i = 0; i < points.size(); ++i)
            drawLine(points[i], points[(i + 1) % points.size()], border, borderWidth);
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) { addTriangle(a, b, c, color); }

void DrawNode::clear() { local_.clear(); }

void DrawNode::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    if (local_.empty()) return;
    const float opacity = std::clamp(state.opacity, 0.0f, 1.0f);
    const float tr = state.color.r / 255.0f, tg = state.color.g / 255.0f, tb = state.color.b / 255.0f;
    // Clearing keeps the capacity, so later frames with no more vertices allocate nothing.
    design_.clear();
    design_.reserve(local_.size());
    for (const Vertex& v : local_) {
        const Vec2 p = world.apply(v.position);
        const SDL_Color c{channel(v.color.r * tr), channel(v.color.g * tg), channel(v.color.b * tb),
                          channel(v.color.a * opacity)};
        design_.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
    }
    // fillSmooth() is given no blend mode, so other modes take the sharp path even when smoothing
    // is on.
    if (smooth_ && blend_ == BlendMode::Normal)
        renderer.fillSmooth(design_);
    else
        renderer.drawTriangles(design_, nullptr, blend_);
}

std::string DrawNode::describe() const { return "DrawNode"; }

}  // namespace engine

/*
 * Supplies the arithmetic for points, sizes, rectangles, colours and affine transforms as small
 * values that own nothing. Rectangles are stored as origin plus size, and their edges are computed
 * on demand. Transforms map points, combine by multiplication and carry a rectangle over to its
 * bounding box. Equality compares each member exactly, so floats that differ by a rounding error
 * are unequal.
 */
#pragma once
// Plain value types of the 2D engine. Design space is y-up with the origin at the
// bottom-left of the visible area, as every layout of the game assumes.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector in y-up space: (1, 0) cross (0, 1)
    // is 1. Parallel vectors give 0.
    float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction and comes back as zero instead of dividing by zero; (3, 4)
    // becomes (0.6, 0.8).
    Vec2 normalized() const { float l = length(); return l > 0 ? *this / l : Vec2{}; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    // All four edges belong to the rectangle, so a point on the border between two neighbours is
    // in both. A zero-sized rectangle still contains its origin, and one with a negative width or
    // height contains nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching counts as intersecting, in line with contains(): x from 0 to 10 meets x from 10 to
    // 15, because 10 < 10 is false.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A rectangle of whole pixels, y down from the top-left of a frame.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// 8-bit colour without alpha (node colour / tint) and with alpha.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};
struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3 can be passed where a Color4 is expected and becomes fully opaque.
    constexpr Color4(Color3 c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr Color3 rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4&) const = default;
};

namespace colors {
inline constexpr Color3 white{255, 255, 255};
inline constexpr Color3 black{0, 0, 0};
}  // namespace colors

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    constexpr Transform operator*(const Transform& o) const {
        // Order matters. Moving by (10, 0) times scaling by 2 takes (3, 0) to (6, 0) and then (16,
        // 0); with the factors swapped it ends at (26, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Transform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane cannot be undone. The all-zero result sends every
        // point to (0, 0), so callers get finite numbers and no error.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        // For a scale of 2 with tx 10, det is 4, the new scale is 0.5 and the new tx is -20 * 0.25
        // = -5, which takes 16 back to 3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // All four corners are needed, since a rotation or flip can make any of them the extreme one.
    // A quarter turn counter-clockwise takes (0, 0, 4, 2) to (-2, 0, 2, 4). At other angles the
    // box is larger than the turned shape, so applying the inverse does not give the original
    // rectangle back.
    Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine

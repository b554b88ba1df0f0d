/*
 * Turns the path of a moving node into a fading triangle band. Each update ages the stored places,
 * drops those past the fade time and then samples the node's position, so the list stays ordered
 * from oldest to newest. Drawing only reads that list, adds the live position as a head, and
 * builds two triangles per segment with alpha falling with age. Positions are stored in parent
 * space, which is why drawing takes the node's own transform out again.
 */
#include "engine/render/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

MotionStreakPtr MotionStreak::create(float fade, float minSeg, float stroke, Color3 color,
                                     const std::string& texture) {
    // Written as a negated test so that NaN is replaced too; alpha is later found by dividing by
    // the fade.
    if (!(fade > 0)) {
        logWarning("motion streak: fade %f is not positive; using 0.1 s", fade);
        fade = 0.1f;
    }
    if (!(stroke > 0)) {
        logWarning("motion streak: stroke %f is not positive; using 1", stroke);
        stroke = 1;
    }
    TexturePtr picture = texture.empty() ? nullptr : TextureCache::instance().addImage(texture);
    MotionStreakPtr streak(
        new MotionStreak(fade, std::max(0.0f, minSeg), stroke, color, std::move(picture), texture));
    return streak;
}

MotionStreak::MotionStreak(float fade, float minSeg, float stroke, Color3 color, TexturePtr texture,
                           std::string file)
    : fade_(fade),
      minSeg_(minSeg),
      stroke_(stroke),
      texture_(std::move(texture)),
      file_(std::move(file)) {
    setColor(color);
    // A place per frame at most; a couple more for the head and rounding.
    maxPoints_ = static_cast<size_t>(fade_ * 60.0f) + 2;
    // A fade of 0.5 s gives 32 places. With the head the path has 33 points and 32 segments, or
    // 192 vertices, which fits the 204 reserved here, so drawing need not reallocate.
    points_.reserve(maxPoints_ + 1);
    path_.reserve(maxPoints_ + 2);
    vertices_.reserve((maxPoints_ + 2) * 6);
}

// A stroke that is not positive is ignored without a warning and the previous width stays.
void MotionStreak::setStroke(float stroke) {
    if (stroke > 0) stroke_ = stroke;
}

// The next update takes the current position as the first place, so a jump may come just before or
// just after this call, as long as both happen before that update.
void MotionStreak::reset() {
    points_.clear();
}

std::vector<Vec2> MotionStreak::points() const {
    std::vector<Vec2> out;
    for (const Point& p : points_) out.push_back(p.pos);
    return out;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::sample() {
    const Vec2 here = getPosition();
    // A streak at rest adds nothing, so its places age out and the band shrinks away. The floor of
    // 0.001 keeps coinciding places out even when the minimum distance is 0.
    if (!points_.empty() && points_.back().pos.distance(here) < std::max(minSeg_, 1e-3f)) return;
    if (points_.size() >= maxPoints_) points_.erase(points_.begin());
    points_.push_back(Point{here, 0});
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) p.age += dt;
    // New places are appended with age 0 and all age equally, so the expired ones are a run at the
    // front and the first one young enough ends it.
    const auto gone =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age < fade_; });
    points_.erase(points_.begin(), gone);
    sample();
}

void MotionStreak::draw(Renderer& renderer, const Transform& world, const DrawState& state) {
    // The band runs through the places taken and on to where the streak is now.
    path_.clear();
    for (const Point& p : points_) path_.push_back(p.pos);
    const Vec2 here = getPosition();
    // The head covers the stretch too short to have been sampled yet; it is left out when it would
    // coincide with the newest place.
    const bool headMoved = !points_.empty() && points_.back().pos.distance(here) > 1e-3f;
    if (headMoved) path_.push_back(here);
    if (path_.size() < 2) return;

    const Transform parentWorld = world * getNodeToParentTransform().inverse();
    const Color4 tint = displayedTint(state);
    // The head lies past the stored places and counts as age 0. With a fade of 0.5, an age of 0.2
    // leaves 0.6, so a tint alpha of 255 becomes 153.
    auto alphaAt = [&](size_t i) {
        const float age = i < points_.size() ? points_[i].age : 0.0f;
        const float left = std::clamp(1.0f - age / fade_, 0.0f, 1.0f);
        return static_cast<Uint8>(std::lround(left * tint.a));
    };

    vertices_.clear();
    const float half = stroke_ / 2;
    const size_t n = path_.size();
    Vec2 prevL{}, prevR{};
    Uint8 prevA = 0;
    for (size_t i = 0; i < n; ++i) {
        // The band's edge is offset along the normal of the path at this place.
        const Vec2 ahead = path_[std::min(i + 1, n - 1)], behind = path_[i == 0 ? 0 : i - 1];
        Vec2 dir = (ahead - behind).normalized();
        // Where the path doubles back, both neighbours can coincide and give no direction; +x
        // stands in so the band keeps its width.
        if (dir == Vec2{}) dir = Vec2{1, 0};
        const Vec2 normal{-dir.y * half, dir.x * half};
        const Vec2 l = parentWorld.apply(path_[i] + normal),
                   r = parentWorld.apply(path_[i] - normal);
        const Uint8 a = alphaAt(i);
        if (i > 0) {
            // The picture is spread by point index, not by distance: with 5 points each segment
            // takes a quarter of it, however long it is.
            const float v0 = static_cast<float>(i - 1) / static_cast<float>(n - 1);
            const float v1 = static_cast<float>(i) / static_cast<float>(n - 1);
            const SDL_Color c0{tint.r, tint.g, tint.b, prevA}, c1{tint.r, tint.g, tint.b, a};
            const SDL_Vertex quad[4] = {{{prevL.x, prevL.y}, c0, {0, v0}},
                                        {{prevR.x, prevR.y}, c0, {1, v0}},
                                        {{l.x, l.y}, c1, {0, v1}},
                                        {{r.x, r.y}, c1, {1, v1}}};
            for (int k : {0, 1, 2, 1, 3, 2}) vertices_.push_back(quad[k]);
        }
        prevL = l;
        prevR = r;
        prevA = a;
    }
    renderer.drawTriangles(vertices_, texture_.get(), BlendMode::Normal);
}

std::string MotionStreak::describe() const {
    return "MotionStreak(" + (file_.empty() ? std::string("plain") : file_) + ", " +
           std::to_string(points_.size()) + " places)";
}

}  // namespace engine

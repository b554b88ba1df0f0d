/*
 * Turns circles, thick segments and convex polygons into collision-library shapes. The factories
 * check their input and store it unscaled; area, mass and the built shape are each derived from
 * that stored geometry at the scale passed in, so they agree as long as the caller uses one scale
 * for them. Bad input still yields an object, marked unusable, which has no area or mass and which
 * build leaves without a handle.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/physics/ConvexHull.h"

namespace engine {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 scaled(Vec2 v, Vec2 s) { return {v.x * s.x, v.y * s.y}; }

// Circles and segment thickness cannot stretch unevenly; they take the mean scale.
float meanScale(Vec2 s) { return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f; }

// The hull corners at a node scale, still counter-clockwise after a mirror.
std::vector<Vec2> scaledHull(const std::vector<Vec2>& hull, Vec2 s) {
    std::vector<Vec2> out;
    out.reserve(hull.size());
    for (const Vec2& p : hull) out.push_back(scaled(p, s));
    // A mirror on one axis reverses the winding, a mirror on both does not. Scale (-1, 1) turns
    // (0,0), (1,0), (0,1) into (0,0), (-1,0), (0,1), which is clockwise; reversing restores the
    // order the area sum and the polygon builder rely on.
    if (s.x * s.y < 0) std::reverse(out.begin(), out.end());
    return out;
}

// True when some point lies strictly inside the hull rather than on its boundary.
bool hasCornerInside(const std::vector<Vec2>& points, const std::vector<Vec2>& hull) {
    for (const Vec2& p : points) {
        bool onBoundary = false;
        for (size_t i = 0; i < hull.size() && !onBoundary; ++i) {
            Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
            double cross = (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
            // The cross product is the edge length times the distance from the edge's line, so the
            // tolerance grows with the length: for an edge of 10 it is 0.0011, about 0.0001 units
            // of distance.
            onBoundary = std::fabs(cross) <= 1e-4 * (1.0 + double((b - a).length()));
        }
        if (!onBoundary) return true;
    }
    return false;
}

}  // namespace

PhysicsShape::~PhysicsShape() { destroy(); }

std::shared_ptr<PhysicsShape> PhysicsShape::createCircle(float radius, const PhysicsMaterial& material,
                                                         Vec2 offset) {
    auto shape = std::shared_ptr<PhysicsShape>(new PhysicsShape());
    shape->kind_ = Kind::Circle;
    shape->material_ = material;
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0) || !std::isfinite(radius) || !finite(offset)) {
        log("physics: circle of radius %f skipped", double(radius));
        shape->usable_ = false;
        radius = 0;
    }
    shape->radius_ = radius;
    shape->offset_ = offset;
    return shape;
}

std::shared_ptr<PhysicsShape> PhysicsShape::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    // Half extents: a 4 by 2 box runs from (-2,-1) to (2,1) before the offset. The size is not
    // checked here; createPolygon refuses a box that is flat or not finite.
    float w = size.width * 0.5f, h = size.height * 0.5f;
    Vec2 corners[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    return createPolygon(corners, 4, material, offset);
}

std::shared_ptr<PhysicsShape> PhysicsShape::createPolygon(const Vec2* points, int count,
                                                          const PhysicsMaterial& material, Vec2 offset) {
    auto shape = std::shared_ptr<PhysicsShape>(new PhysicsShape());
    shape->kind_ = Kind::Polygon;
    shape->material_ = material;
    shape->offset_ = offset;
    bool bad = !finite(offset);
    // A null array counts as no corners and ends in the no-area branch below. Bad corners are
    // stored too, so getPoints still shows what was given.
    for (int i = 0; points != nullptr && i < count; ++i) {
        bad = bad || !finite(points[i]);
        shape->points_.push_back(points[i] + offset);
    }
    if (bad) {
        log("physics: polygon with a corner that is not a number skipped");
        shape->usable_ = false;
        return shape;
    }
    shape->hull_ = convexHull(shape->points_);
    // The doubled area must exceed 1e-6: a box of 0.001 by 0.0004 has 8e-7 and is refused. The
    // negated comparison also catches a NaN area.
    if (shape->hull_.size() < 3 || !(signedDoubleArea(shape->hull_) > 1e-6f)) {
        log("physics: polygon of %d points encloses no area; skipped", count);
        shape->hull_.clear();
        shape->usable_ = false;
        return shape;
    }
    // Repeated and collinear corners are dropped silently; a corner inside the hull is a dent.
    if (hasCornerInside(shape->points_, shape->hull_))
        log("physics: polygon of %d points is not convex; its convex hull is used", count);
    return shape;
}

std::shared_ptr<PhysicsShape> PhysicsShape::createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material,
                                                              float thickness) {
    auto shape = std::shared_ptr<PhysicsShape>(new PhysicsShape());
    shape->kind_ = Kind::Segment;
    shape->material_ = material;
    if (!finite(a) || !finite(b) || !std::isfinite(thickness)) {
        log("physics: segment with an end that is not a number skipped");
        shape->usable_ = false;
        a = b = {};
        thickness = 0;
    }
    shape->points_ = {a, b};
    // Negative thickness counts as zero; a thickness of 3 gives radius 1.5.
    shape->radius_ = std::max(0.0f, thickness) * 0.5f;
    return shape;
}

float PhysicsShape::getArea(Vec2 scale) const {
    if (!usable_) return 0;
    switch (kind_) {
        case Kind::Circle: {
            float r = radius_ * meanScale(scale);
            return std::numbers::pi_v<float> * r * r;
        }
        case Kind::Segment: {
            float r = radius_ * meanScale(scale);
            float len = (scaled(points_[1], scale) - scaled(points_[0], scale)).length();
            // The two round ends make one full disc, and a rectangle of len by 2r lies between
            // them. Radius 1 and length 10 give 3.14 + 20 = 23.14.
            return std::numbers::pi_v<float> * r * r + 2 * r * len;
        }
        case Kind::Polygon:
            return 0.5f * signedDoubleArea(scaledHull(hull_, scale));
    }
    return 0;
}

PhysicsShape::MassInfo PhysicsShape::massInfo(Vec2 scale) const {
    MassInfo info;
    if (!usable_) return info;
    info.mass = double(material_.density) * getArea(scale);
    // Catches zero area, a density of zero or less, and NaN. It also keeps the polygon branch from
    // dividing by a zero area2.
    if (!(info.mass > 0)) {
        info.mass = 0;
        return info;
    }
    const double m = info.mass;
    switch (kind_) {
        case Kind::Circle: {
            double r = radius_ * meanScale(scale);
            Vec2 c = scaled(offset_, scale);
            info.centroid = c;
            // The disc's own moment plus the shift to the body's origin: mass 2, radius 2 and
            // centre (3,0) give 2 * (2 + 9) = 22.
            info.momentAboutOrigin = m * (r * r * 0.5 + double(c.dot(c)));
            break;
        }
        case Kind::Segment: {
            Vec2 a = scaled(points_[0], scale), b = scaled(points_[1], scale);
            double r = radius_ * meanScale(scale);
            double len = double((b - a).length()) + 2 * r;
            Vec2 mid = (a + b) * 0.5f;
            info.centroid = mid;
            // Uses the moment of a rectangle of the full length, ends included, by 2r. Ends 10
            // apart with radius 1 make it 12 by 2, so (144 + 4) / 12 = 12.33 per unit of mass
            // before the shift to the origin.
            info.momentAboutOrigin = m * ((len * len + 4 * r * r) / 12.0 + double(mid.dot(mid)));
            break;
        }
        case Kind::Polygon: {
            std::vector<Vec2> c = scaledHull(hull_, scale);
            double area2 = 0, cx = 0, cy = 0, inertia = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                Vec2 p = c[i], q = c[(i + 1) % c.size()];
                // Twice the signed area of the triangle origin, p, q. When the origin lies outside
                // the hull, some triangles come out negative and cancel the excess of the others.
                double cr = double(p.x) * q.y - double(q.x) * p.y;
                area2 += cr;
                cx += (double(p.x) + q.x) * cr;
                cy += (double(p.y) + q.y) * cr;
                // For a 2 by 2 box centred on the origin each side has cr 2 and adds 2 * (2 + 0 +
                // 2) = 8, so inertia is 32, area2 is 8 and the moment is m * 32 / 48 = 2m/3.
                inertia += cr * (double(p.dot(p)) + double(p.dot(q)) + double(q.dot(q)));
            }
            info.centroid = {float(cx / (3 * area2)), float(cy / (3 * area2))};
            // Uniform density m / (area2 / 2) over the fan of triangles from the origin.
            info.momentAboutOrigin = m * inertia / (6 * area2);
            break;
        }
    }
    return info;
}

void PhysicsShape::build(cpBody* body, Vec2 scale) {
    // The old handle goes first, even when nothing new gets built. The new shape is only tied to
    // the body; adding it to a space is left to the caller.
    destroy();
    if (!usable_ || body == nullptr) return;
    switch (kind_) {
        case Kind::Circle: {
            Vec2 c = scaled(offset_, scale);
            handle_ = cpCircleShapeNew(body, radius_ * meanScale(scale), cpv(c.x, c.y));
            break;
        }
        case Kind::Segment: {
            Vec2 a = scaled(points_[0], scale), b = scaled(points_[1], scale);
            handle_ = cpSegmentShapeNew(body, cpv(a.x, a.y), cpv(b.x, b.y), radius_ * meanScale(scale));
            break;
        }
        case Kind::Polygon: {
            std::vector<Vec2> c = scaledHull(hull_, scale);
            std::vector<cpVect> verts;
            verts.reserve(c.size());
            for (const Vec2& p : c) verts.push_back(cpv(p.x, p.y));
            // The raw variant computes no hull of its own, so the corners must already be convex
            // and counter-clockwise.
            handle_ = cpPolyShapeNewRaw(body, int(verts.size()), verts.data(), 0.0);
            break;
        }
    }
    cpShapeSetElasticity(handle_, material_.restitution);
    cpShapeSetFriction(handle_, material_.friction);
    // The contact callbacks get from the library's shape back to this object through this pointer.
    cpShapeSetUserData(handle_, this);
}

// Freeing does not take the shape out of a space, so that must have happened before. Clearing the
// handle makes a second call do nothing.
void PhysicsShape::destroy() {
    if (handle_ == nullptr) return;
    cpShapeFree(handle_);
    handle_ = nullptr;
}

}  // namespace engine

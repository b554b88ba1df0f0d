#pragma once
// One collision shape of a body: a circle, a thick segment or a convex polygon, defined in the
// body's space (design units, relative to the node's anchor point). The node's scale is applied
// when the shape is built for the world, so a mirrored node gets a mirrored shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;
struct cpBody;

namespace engine {

class PhysicsBody;

class PhysicsShape {
public:
    // The kinds in the order contacts report them (see PhysicsContact).
    enum class Kind { Circle = 0, Segment = 1, Polygon = 2 };

    static std::shared_ptr<PhysicsShape> createCircle(float radius, const PhysicsMaterial& material = {},
                                                      Vec2 offset = {});
    static std::shared_ptr<PhysicsShape> createBox(Size size, const PhysicsMaterial& material = {},
                                                   Vec2 offset = {});
    // Corners in any order and winding; a set that is not convex is replaced by its convex
    // hull, and one that encloses no area (fewer than three distinct corners, all in a line)
    // gives a shape that takes no part in the world. Both cases are logged.
    static std::shared_ptr<PhysicsShape> createPolygon(const Vec2* points, int count,
                                                       const PhysicsMaterial& material = {},
                                                       Vec2 offset = {});
    // A segment from a to b with the given thickness (its radius is half of it).
    static std::shared_ptr<PhysicsShape> createEdgeSegment(Vec2 a, Vec2 b, const PhysicsMaterial& material = {},
                                                           float thickness = 1.0f);

    ~PhysicsShape();
    PhysicsShape(const PhysicsShape&) = delete;
    PhysicsShape& operator=(const PhysicsShape&) = delete;

    Kind getKind() const { return kind_; }
    PhysicsBody* getBody() const { return body_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    // Circle: the radius. Segment: half the thickness.
    float getRadius() const { return radius_; }
    // Circle: the centre. Polygon: the offset added to every corner.
    Vec2 getOffset() const { return offset_; }
    // Polygon: the corners as given, offset applied, in the given order. Segment: the two ends.
    const std::vector<Vec2>& getPoints() const { return points_; }
    // Polygon: the counter-clockwise convex corners the world uses (offset applied).
    const std::vector<Vec2>& getHull() const { return hull_; }
    // False for a polygon without area: it is kept on the body but never built.
    bool isUsable() const { return usable_; }
    // Area and mass of the shape at the given node scale.
    float getArea(Vec2 scale = {1, 1}) const;

    // Mass properties at a scale, about the body's origin (used by PhysicsBody).
    struct MassInfo {
        double mass = 0;
        Vec2 centroid;
        double momentAboutOrigin = 0;
    };
    MassInfo massInfo(Vec2 scale) const;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    PhysicsShape() = default;

    // Creates the collision-library shape on `body` at the node scale; replaces any earlier one.
    void build(cpBody* body, Vec2 scale);
    void destroy();
    cpShape* handle() const { return handle_; }

    Kind kind_ = Kind::Circle;
    PhysicsMaterial material_;
    float radius_ = 0;
    Vec2 offset_;
    std::vector<Vec2> points_;
    std::vector<Vec2> hull_;
    bool usable_ = true;
    PhysicsBody* body_ = nullptr;
    int indexInBody_ = 0;
    cpShape* handle_ = nullptr;
};

}  // namespace engine

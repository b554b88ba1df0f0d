#pragma once
// Counter-clockwise convex hull of a point set, as the collision library needs its polygons.
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Corners of the hull in counter-clockwise order, without repeated or collinear points.
// The first corner is the lowest-x (then lowest-y) point. Fewer than three corners means
// the points enclose no area.
std::vector<Vec2> convexHull(const std::vector<Vec2>& points);

// Twice the signed area: positive for counter-clockwise corners.
float signedDoubleArea(const std::vector<Vec2>& corners);

}  // namespace engine

#include "engine/physics/ConvexHull.h"

#include <algorithm>

namespace engine {

namespace {
// > 0 when o -> a -> b turns left. Computed in double so near-collinear points stay stable.
double turn(Vec2 o, Vec2 a, Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
}  // namespace

std::vector<Vec2> convexHull(const std::vector<Vec2>& points) {
    std::vector<Vec2> p = points;
    std::sort(p.begin(), p.end(), [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;

    // Andrew's monotone chain: lower hull left to right, then upper hull right to left.
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

float signedDoubleArea(const std::vector<Vec2>& c) {
    double sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % c.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(sum);
}

}  // namespace engine

#include "platform/shapes/polygon_shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Squared distance from p to the segment a-b.
float distanceSquared(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = p - (a + ab * t);
  return dot(d, d);
}

}  // namespace

bool PolygonShape::containsLocal(Vec2 local) const {
  const std::size_t n = points.size();
  if (n < 3) return false;
  const Vec2 p = local - offset;
  // The crossing test alone is undecided on the outline itself; edges count
  // as inside, as for boxes and circles.
  constexpr float kOnEdge = 1e-10f;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = points[j], b = points[i];
    if (distanceSquared(p, a, b) <= kOnEdge) return true;
    // Counts crossings of a ray from p towards +x; the half-open test on y
    // counts a vertex shared by two edges once.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

Bounds PolygonShape::boundsUnder(const Affine2& m) const {
  const Vec2 first = m.apply(offset + (points.empty() ? Vec2{} : points.front()));
  Bounds b{first, first};
  for (const Vec2 q : points) b.include(m.apply(offset + q));
  return b;
}

}  // namespace eng

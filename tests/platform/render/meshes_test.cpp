// The thick-line and rounded-panel meshes: shape, gradient and the cases
// that must add nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/polyline_mesh.h"
#include "platform/render/rounded_rect_mesh.h"

namespace eng {
namespace {

// The cross product of two edges is twice the signed area; the absolute value makes the winding of
// the triangle irrelevant.
float triangleArea(const Mesh& m, std::size_t t) {
  const Vec2 a = m.vertices[static_cast<std::size_t>(m.indices[t * 3])].position;
  const Vec2 b = m.vertices[static_cast<std::size_t>(m.indices[t * 3 + 1])].position;
  const Vec2 c = m.vertices[static_cast<std::size_t>(m.indices[t * 3 + 2])].position;
  return std::fabs(cross(b - a, c - a)) * 0.5f;
}

bool covers(const Mesh& m, Vec2 p) {
  for (std::size_t t = 0; t < m.triangleCount(); ++t) {
    const Vec2 a = m.vertices[static_cast<std::size_t>(m.indices[t * 3])].position;
    const Vec2 b = m.vertices[static_cast<std::size_t>(m.indices[t * 3 + 1])].position;
    const Vec2 c = m.vertices[static_cast<std::size_t>(m.indices[t * 3 + 2])].position;
    // Each value tells on which side of one edge p lies. With no two of opposite sign p is inside,
    // whichever way the triangle winds, and a zero means that p is on the line of an edge, which
    // counts as covered.
    const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(hasNeg && hasPos)) return true;
  }
  return false;
}

// Overlapping triangles are counted once each, so this is the area of the shape only when none
// overlap.
float totalArea(const Mesh& m) {
  float sum = 0;
  for (std::size_t t = 0; t < m.triangleCount(); ++t) sum += triangleArea(m, t);
  return sum;
}

// Distance from p to the segment ab.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // Clamping keeps the nearest point between the ends. The ends must differ, or this divides by
  // zero.
  const float t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0f, 1.0f);
  return distance(p, a + ab * t);
}

TEST(PolylineMesh, StraightLineIsOneQuadOfTheWidth) {
  Mesh mesh;
  const Vec2 pts[] = {{0, 0}, {10, 0}};
  appendPolyline(mesh, pts, {4, Color::red(), Color::red()});
  ASSERT_EQ(mesh.triangleCount(), 2u);
  // Length 10 times width 4 is 40, and the vertices lie half the width, 2, to either side of the
  // line.
  EXPECT_NEAR(totalArea(mesh), 40, 1e-3);
  for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(std::fabs(v.position.y), 2, 1e-4);
}

TEST(PolylineMesh, BendIsClosedOnItsOuterSideAndStaysWithinHalfTheWidth) {
  // A right-angle bend, turning left (counter-clockwise) and right.
  for (const float turn : {1.0f, -1.0f}) {
    Mesh mesh;
    const Vec2 pts[] = {{0, 0}, {10, 0}, {10, 10 * turn}};
    appendPolyline(mesh, pts, {4, Color::white(), Color::white()});
    // Two bare quads make 4 triangles, so more than that means something was added between them.
    EXPECT_GT(mesh.triangleCount(), 4u) << "no join at the bend";
    for (const MeshVertex& v : mesh.vertices) {
      const float d =
          std::min(segmentDistance(v.position, pts[0], pts[1]), segmentDistance(v.position, pts[1], pts[2]));
      EXPECT_LE(d, 2 + 1e-3f);
    }
    // The outer corner, away from the turn, is filled up to nearly half the
    // width on the diagonal, where two bare quads would leave a notch.
    const Vec2 outer = Vec2{10, 0} + Vec2{1, -turn} * (1.8f / std::numbers::sqrt2_v<float>);
    // For the left turn the point is about (11.27, -1.27). The first quad ends at x = 10 and the
    // second starts at y = 0, so neither reaches it and only the join can cover it.
    EXPECT_TRUE(covers(mesh, outer)) << "outer corner open for turn " << turn;
  }
}

TEST(PolylineMesh, ColourRunsAlongTheLengthNotThePointCount) {
  Mesh mesh;
  // The middle point sits at a quarter of the length.
  const Vec2 pts[] = {{0, 0}, {5, 0}, {20, 0}};
  // The middle point is 5 along a length of 20, so its colour must be 0.25. Shading by point count
  // would give 0.5.
  appendPolyline(mesh, pts, {2, Color::black(), Color::white()});
  bool sawQuarter = false;
  for (const MeshVertex& v : mesh.vertices)
    if (std::fabs(v.position.x - 5) < 1e-4f) {
      EXPECT_NEAR(v.color.r, 0.25f, 1e-4f);
      sawQuarter = true;
    }
  // Without this the test would pass even if no vertex lay at the middle point.
  EXPECT_TRUE(sawQuarter);
}

TEST(PolylineMesh, DegenerateInputsAddNothing) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    float width;
  };
  const Case cases[] = {{"no points", {}, 2},
                        {"one point", {{1, 1}}, 2},
                        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}}, 2},
                        {"no width", {{0, 0}, {5, 5}}, 0},
                        {"width not a number", {{0, 0}, {5, 5}}, std::nanf("")}};
  // A width that is not a number fails every ordered comparison, so a plain test for width <= 0
  // would let it through.
  for (const Case& c : cases) {
    Mesh mesh;
    appendPolyline(mesh, c.points, {c.width, Color::white(), Color::white()});
    EXPECT_TRUE(mesh.empty()) << c.name;
  }
  // Repeats inside a real line are skipped without breaking it.
  Mesh mesh;
  const Vec2 pts[] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
  appendPolyline(mesh, pts, {2, Color::white(), Color::white()});
  // Two triangles are one quad, the same as for the line without its repeated points.
  EXPECT_EQ(mesh.triangleCount(), 2u);
}

TEST(RoundedRectMesh, AreaAndExtentMatchTheRoundedShape) {
  struct Case {
    float radius;
    float expectedRadius;  // after clamping to half the shorter side
  };
  const PixelRect rect{10, 20, 100, 40};
  // The shorter side is 40, so a radius of 50 is cut down to 20.
  for (const Case c : {Case{0, 0}, Case{8, 8}, Case{50, 20}}) {
    Mesh mesh;
    appendRoundedRect(mesh, rect, {c.radius, Color::white(), {0, 0}, {1, 1}, 5});
    const float r = c.expectedRadius;
    // Each rounded corner loses a square of side r less a quarter circle, (4 - pi) * r * r for all
    // four. For radius 8 that takes about 55 from 4000, more than the 1% allowed below, so square
    // corners would fail. The margin is for arcs built from straight edges.
    const float expected = rect.w * rect.h - (4 - std::numbers::pi_v<float>)*r * r;
    EXPECT_NEAR(totalArea(mesh), expected, expected * 0.01f) << "radius " << c.radius;
    for (const MeshVertex& v : mesh.vertices) {
      EXPECT_GE(v.position.x, rect.x - 1e-3f);
      EXPECT_LE(v.position.x, rect.x + rect.w + 1e-3f);
      EXPECT_GE(v.position.y, rect.y - 1e-3f);
      EXPECT_LE(v.position.y, rect.y + rect.h + 1e-3f);
      // Texture coordinates follow the position across the rectangle.
      EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.w, 1e-4f);
      // The corners passed in are (0, 0) and (1, 1), so a vertex halfway down the rectangle, at y
      // = 40, must have 0.5 here.
      EXPECT_NEAR(v.uv.y, (v.position.y - rect.y) / rect.h, 1e-4f);
    }
  }
  Mesh empty;
  // A rectangle without width adds nothing, even though its height and radius are above zero.
  appendRoundedRect(empty, {0, 0, 0, 10}, {4, Color::white()});
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace eng

/*
 * Checks axis-aligned bounds, first alone and then as shapes report them in the world. Boxes that
 * merely touch count as overlapping. Box, circle and polygon shapes start from their local size
 * and offset and pass through the object's and its parent's transforms before the bounds are
 * taken.
 */
#include "platform/shapes/bounds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/world.h"
#include "platform/shapes/box_shape.h"
#include "platform/shapes/circle_shape.h"
#include "platform/shapes/polygon_shape.h"

namespace eng {
namespace {

void expectNear(const Bounds& got, const Bounds& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-5);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-5);
  EXPECT_NEAR(got.max.x, want.max.x, 1e-5);
  EXPECT_NEAR(got.max.y, want.max.y, 1e-5);
}

TEST(Bounds, TouchingBoxesOverlap) {
  // Covers -1 to 1 on both axes. A box of size 2 at x = 2 starts at 1 and touches it; at 2.001 it
  // starts at 1.001 and doesn't.
  const Bounds a = Bounds::fromCenterSize({0, 0}, {2, 2});
  EXPECT_EQ(a.center(), (Vec2{0, 0}));
  EXPECT_EQ(a.size(), (Vec2{2, 2}));
  const struct {
    Bounds other;
    bool overlaps;
  } cases[] = {
      {Bounds::fromCenterSize({2, 0}, {2, 2}), true},           // edge to edge on the right
      {Bounds::fromCenterSize({0, -2}, {2, 2}), true},          // edge to edge below
      {Bounds::fromCenterSize({2, 2}, {2, 2}), true},           // corner to corner
      {Bounds::fromCenterSize({0.5f, 0}, {0.2f, 0.2f}), true},  // inside
      {Bounds::fromCenterSize({2.001f, 0}, {2, 2}), false},    {Bounds::fromCenterSize({0, 2.001f}, {2, 2}), false},
      {Bounds::fromCenterSize({5, 5}, {20, 0.5f}), false},  // wide but above
  };
  for (const auto& c : cases) {
    EXPECT_EQ(a.intersects(c.other), c.overlaps) << c.other.center().x << "," << c.other.center().y;
    // The answer must not depend on which box is asked.
    EXPECT_EQ(c.other.intersects(a), c.overlaps);
  }
  EXPECT_TRUE(a.contains({1, -1}));
  EXPECT_FALSE(a.contains({1.001f, 0}));
}

TEST(ShapeBounds, FollowTheObjectsTransform) {
  World world;
  SceneObject& parent = world.create("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 1});
  SceneObject& obj = parent.createChild("tile");
  obj.setLocalPosition({1, 1, 0});  // world (12, 2)

  BoxShape& box = obj.add<BoxShape>(Vec2{2, 1});
  expectNear(box.worldBounds(), Bounds::fromCenterSize({12, 2}, {4, 2}));

  obj.setLocalRotation(45);  // a 2 x 1 box scaled by 2, on its corner
  // Half the width of a turned 4 x 2 box: each side adds its length times cos 45, so e is about
  // 2.12.
  const float e = (4 + 2) * std::sqrt(0.5f) / 2;
  expectNear(box.worldBounds(), {{12 - e, 2 - e}, {12 + e, 2 + e}});

  // The ellipse of a circle stretched along its own x, turned a quarter.
  obj.setLocalScale({2, 1, 1});
  obj.setLocalRotation(90);
  // Scales multiply to 4 along x and 2 along y, so the offset of 1 becomes 4 and, after the turn,
  // points up. The radii 2 and 1 swap axes, giving a size of 2 x 4.
  CircleShape& circle = obj.add<CircleShape>(0.5f, Vec2{1, 0});
  expectNear(circle.worldBounds(), Bounds::fromCenterSize({12, 2 + 4}, {2, 4}));

  obj.setLocalRotation(0);
  obj.setLocalScale({1, 1, 1});
  // With the offset, doubled and moved to (12, 2), the corners are (10, 2), (12, 0) and (11, 6).
  PolygonShape& tri = obj.add<PolygonShape>(std::vector<Vec2>{{0, 0}, {1, -1}, {0.5f, 2}}, Vec2{-1, 0});
  expectNear(tri.worldBounds(), {{10, 0}, {12, 6}});
}

}  // namespace
}  // namespace eng

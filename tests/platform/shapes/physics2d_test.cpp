/*
 * Checks which shape a point query in world space returns. The table rows each place a parent and
 * a child object, add one shape to the child and ask about a single point. The fixture tests use
 * box tiles instead: two stack them over one point to check ranking and who is left out, and the
 * last checks that a copied object keeps its shape.
 */
#include "platform/shapes/physics2d.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/sprite_view.h"
#include "platform/scene/world.h"
#include "platform/shapes/box_shape.h"
#include "platform/shapes/circle_shape.h"
#include "platform/shapes/polygon_shape.h"

namespace eng {
namespace {

// A U opening upwards: two arms from x = 0..1 and x = 3..4, joined below y = 1.
const std::vector<Vec2> kCup{{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};

// The defaults leave an object untransformed, so a row writes {} for no placement. Rotation is in
// degrees: a row with 90 stands a box upright.
struct Placement {
  Vec3 position;
  float rotation = 0;
  Vec3 scale = Vec3::one();
};

struct QueryCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  std::function<void(SceneObject&)> addShape;
  Placement parent;  // the shape's object sits under a parent placed so
  Placement self;
  Vec2 point;
  bool hit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QueryCase. Without it a row would be printed as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class PointQuery : public testing::TestWithParam<QueryCase> {};

void place(SceneObject& o, const Placement& p) {
  o.setLocalPosition(p.position);
  o.setLocalRotation(p.rotation);
  o.setLocalScale(p.scale);
}

TEST_P(PointQuery, FindsTheShapeInItsObjectsLocalSpace) {
  const QueryCase& c = GetParam();
  World world;
  SceneObject& parent = world.create("parent");
  place(parent, c.parent);
  SceneObject& tile = parent.createChild("tile");
  place(tile, c.self);
  c.addShape(tile);
  Shape* found = pointQuery(world, c.point);
  EXPECT_EQ(found != nullptr, c.hit);
  if (found) {
    EXPECT_EQ(&found->object(), &tile);
  }
}

// These factories capture their arguments by value, because the function they return is stored in
// a row and called after the arguments are gone.
const auto box = [](Vec2 size, Vec2 offset = {}) { return [=](SceneObject& o) { o.add<BoxShape>(size, offset); }; };
const auto circle = [](float r, Vec2 offset = {}) { return [=](SceneObject& o) { o.add<CircleShape>(r, offset); }; };
const auto polygon = [](std::vector<Vec2> pts, Vec2 offset = {}) {
  return [=](SceneObject& o) { o.add<PolygonShape>(pts, offset); };
};

// ParentScaleAndMove: the centre lands at 10 + 3 * 1 = 13 and the box is 3 wide, so its corner
// (14.5, 1.5) lies just past the point. TurnedCupNotch: undoing the move and the half turn maps
// (2, 1) to (4 - 2, 3 - 1) = (2, 2), in the notch. PolygonOffsetScaled: (0, 1) divided by 0.5 is
// (0, 2), and taking off the offset (-2, 0) gives (2, 2) again.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PointQuery,
    testing::Values(
        // A 2 x 1 box at x = 3, doubled in width: it spans x = 1..5.
        QueryCase{"ScaledBoxInside", box({2, 1}), {}, {{3, 0, 0}, 0, {2, 1, 1}}, {4.9f, 0.4f}, true},
        QueryCase{"ScaledBoxOutside", box({2, 1}), {}, {{3, 0, 0}, 0, {2, 1, 1}}, {5.1f, 0}, false},
        QueryCase{"ScaledBoxOnItsEdge", box({2, 1}), {}, {{3, 0, 0}, 0, {2, 1, 1}}, {5, 0.5f}, true},
        // Turned a quarter, the 2 x 1 box stands upright.
        QueryCase{"RotatedBoxUpright", box({2, 1}), {}, {{}, 90}, {0, 0.9f}, true},
        QueryCase{"RotatedBoxNarrow", box({2, 1}), {}, {{}, 90}, {0.9f, 0}, false},
        // The parent's turn carries the offset round: the box centre lands at (0, 1).
        QueryCase{"OffsetUnderRotatedParent", box({0.5f, 0.5f}, {1, 0}), {{}, 90}, {}, {0, 1}, true},
        QueryCase{"OffsetNotAtItsUnturnedPlace", box({0.5f, 0.5f}, {1, 0}), {{}, 90}, {}, {1, 0}, false},
        QueryCase{"ParentScaleAndMove", box({1, 1}), {{10, 0, 0}, 0, {3, 3, 1}}, {{1, 0, 0}}, {14.4f, 1.4f}, true},
        QueryCase{"ZeroScaleHitsNothing", box({1, 1}), {}, {{}, 0, {0, 1, 1}}, {0, 0}, false},
        // A unit circle stretched twice as wide is an ellipse.
        QueryCase{"StretchedCircleWide", circle(1), {}, {{}, 0, {2, 1, 1}}, {1.9f, 0}, true},
        QueryCase{"StretchedCircleLow", circle(1), {}, {{}, 0, {2, 1, 1}}, {0, 1.1f}, false},
        QueryCase{"StretchedCircleTurned", circle(1), {}, {{}, 90, {2, 1, 1}}, {0, 1.9f}, true},
        QueryCase{"CircleOffset", circle(0.5f, {2, 0}), {}, {{}, 180}, {-2, 0.4f}, true},
        QueryCase{"CupArm", polygon(kCup), {}, {}, {0.5f, 2.5f}, true},
        QueryCase{"CupNotch", polygon(kCup), {}, {}, {2, 2}, false},
        QueryCase{"CupBase", polygon(kCup), {}, {}, {2, 0.5f}, true},
        QueryCase{"CupOnInnerEdge", polygon(kCup), {}, {}, {2, 1}, true},
        QueryCase{"CupAtReflexVertexLevel", polygon(kCup), {}, {}, {3.5f, 3}, true},
        QueryCase{"CupRightOfAll", polygon(kCup), {}, {}, {4.5f, 1}, false},
        // Turned upside down about its origin and moved, the notch opens downwards.
        QueryCase{"TurnedCupNotch", polygon(kCup), {}, {{4, 3, 0}, 180}, {2, 1}, false},
        QueryCase{"TurnedCupArm", polygon(kCup), {}, {{4, 3, 0}, 180}, {0.5f, 0.5f}, true},
        QueryCase{"PolygonOffsetScaled", polygon(kCup, {-2, 0}), {}, {{}, 0, {0.5f, 0.5f, 1}}, {0, 1}, false},
        QueryCase{"PolygonOffsetScaledArm", polygon(kCup, {-2, 0}), {}, {{}, 0, {0.5f, 0.5f, 1}}, {-0.8f, 1.2f}, true},
        QueryCase{"TwoPointPolygonEnclosesNothing", polygon({{0, 0}, {1, 1}}), {}, {}, {0.5f, 0.5f}, false}),
    [](const testing::TestParamInfo<QueryCase>& row) { return std::string(row.param.name); });

class Overlap : public testing::Test {
 protected:
  // The position is local, so under a parent it counts from that parent.
  BoxShape& tileAt(std::string name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = world.create(std::move(name), parent);
    o.setLocalPosition(position);
    return o.add<BoxShape>(Vec2{2, 2});
  }
  World world;
};

TEST_F(Overlap, HighestDrawingOrderWinsThenLastInSceneOrder) {
  BoxShape& a = tileAt("a", {0, 0, 0});
  BoxShape& b = tileAt("b", {1, 0, 0});
  BoxShape& c = tileAt("c", {0.5f, 0, 0}, &a.object());  // a child: after a, before b
  // Inside all three: a spans x = -1..1, b spans 0..2 and c, half a unit from its parent a, spans
  // -0.5..1.5.
  const Vec2 p{0.5f, 0};

  EXPECT_EQ(pointQuery(world, p), &b);  // all at order 0: b is last
  EXPECT_EQ(pointQueryAll(world, p), (std::vector<Shape*>{&b, &c, &a}));

  a.object().add<SpriteView>().order = 5;
  // b has no SpriteView and ranks as order 0, between 5 and -1. c goes last although its parent
  // has order 5, so order is not inherited.
  c.object().add<SpriteView>().order = -1;
  EXPECT_EQ(pointQuery(world, p), &a);
  EXPECT_EQ(pointQueryAll(world, p), (std::vector<Shape*>{&a, &b, &c}));

  // z is not a tiebreak: being nearer the camera does not lift b over a.
  b.object().setLocalPosition({1, 0, -5});
  EXPECT_EQ(pointQuery(world, p), &a);
}

TEST_F(Overlap, OnlyEnabledShapesOnActiveObjectsTakePart) {
  BoxShape& under = tileAt("under", {0, 0, 0});
  SceneObject& group = world.create("group");
  BoxShape& inGroup = tileAt("inGroup", {0, 0, 0}, &group);
  BoxShape& top = tileAt("top", {0, 0, 0});
  // All three boxes cover this point at equal order, so top would win, then inGroup, then under,
  // until the steps below switch them off.
  const Vec2 p{0, 0};

  top.setEnabled(false);
  group.setActive(false);
  EXPECT_EQ(pointQuery(world, p), &under);

  group.setActive(true);
  EXPECT_EQ(pointQuery(world, p), &inGroup);

  inGroup.object().destroy();  // freed only at the end of the frame, ignored at once
  EXPECT_EQ(pointQuery(world, p), &under);

  under.setEnabled(false);
  EXPECT_EQ(pointQuery(world, p), nullptr);
  EXPECT_TRUE(pointQueryAll(world, p).empty());

  top.setEnabled(true);
  EXPECT_EQ(pointQuery(world, p), &top);
}

TEST_F(Overlap, ACopiedTileKeepsItsShape) {
  BoxShape& original = tileAt("tile", {0, 0, 0});
  // Changed after creation, so the copy must carry the current size: 4 wide at x = 10 it reaches
  // 12 and covers 11.9, while a 2 x 2 box would end at 11.
  original.size = {4, 1};
  SceneObject& copy = world.adopt(original.object().instantiate());
  copy.setLocalPosition({10, 0, 0});
  Shape* hit = pointQuery(world, {11.9f, 0});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->object(), &copy);
}

}  // namespace
}  // namespace eng

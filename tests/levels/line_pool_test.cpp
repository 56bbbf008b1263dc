// The link-line pool on lines outside any world: freeing by a tile's place,
// finding a line by the places it joins, and the place as the log writes it.
#include "levels/line_pool.h"

#include <gtest/gtest.h>

#include <array>

namespace glyph {
namespace {

class LinePoolTest : public ::testing::Test {
 protected:
  LinePoolTest() {
    for (auto& line : owned) pool.push_back(line.weakAs<eng::LineStrip>());
    owned[0].points = {{1, 2, 0}, {3, 4, 0}};
    owned[1].points = {{3, 4, 0}, {5, 6, 0}};
  }
  std::array<eng::LineStrip, 3> owned;  // the last one is free
  LinePool pool;
};

TEST_F(LinePoolTest, FreeingTakesTheFirstLineAtThePlaceAndOnlyIt) {
  EXPECT_EQ(line_pool::firstFree(pool), &owned[2]);
  EXPECT_TRUE(line_pool::freeLineAt(pool, {3, 4.000001f, 0}));
  EXPECT_TRUE(owned[0].points.empty());
  EXPECT_EQ(owned[1].points.size(), 2u);
  EXPECT_EQ(line_pool::firstFree(pool), &owned[0]);
  EXPECT_FALSE(line_pool::freeLineAt(pool, {1, 2, 0}));
  EXPECT_FALSE(line_pool::freeLineAt(pool, {3, 4.001f, 0}));
}

TEST_F(LinePoolTest, ALineIsFoundByEveryPlaceItJoins) {
  const std::array<eng::Vec3, 2> ends{eng::Vec3{5, 6, 0}, eng::Vec3{3, 4, 0}};
  EXPECT_EQ(line_pool::lineThrough(pool, ends), &owned[1]);
  const std::array<eng::Vec3, 2> unjoined{eng::Vec3{1, 2, 0}, eng::Vec3{5, 6, 0}};
  EXPECT_EQ(line_pool::lineThrough(pool, unjoined), nullptr);
}

TEST(LinePoolDescribe, WritesThreeCoordinatesWithOneDecimal) {
  EXPECT_EQ(line_pool::describe({1.85f, -2.3f, 0}), "(1.9, -2.3, 0.0)");
  EXPECT_EQ(line_pool::describe({-2.6f, 3.5f, -10}), "(-2.6, 3.5, -10.0)");
}

}  // namespace
}  // namespace glyph

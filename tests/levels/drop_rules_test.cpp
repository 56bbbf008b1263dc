/*
 * Checks the spacing of a centred row and two ways to choose a drop target: the first overlapping
 * box in list order, and the nearest point within a limit. Both choices return an index into the
 * caller's list, or nothing if no candidate qualifies, so the list's order is part of the rule.
 * They settle it in opposite ways: the earliest overlap wins, but of equal distances the latest.
 */
#include "levels/drop_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "levels/row_layout.h"

namespace glyph {
namespace {

TEST(RowLayout, RowsAreCentredOnTheMiddle) {
  struct Case {
    int n;
    float pitch;
    std::vector<float> xs;
  };
  // An odd count has a column at 0; an even one straddles it. With 4 columns at pitch 2.4, the
  // first lies 1.5 pitches left, at -3.6.
  for (const Case& c : {Case{1, 2.4f, {0}}, Case{3, 2.4f, {-2.4f, 0, 2.4f}}, Case{4, 2.4f, {-3.6f, -1.2f, 1.2f, 3.6f}},
                        Case{3, 2, {-2, 0, 2}}, Case{4, 2, {-3, -1, 1, 3}}, Case{2, 2, {-1, 1}}})
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(centredColumnX(i, c.n, c.pitch), c.xs[static_cast<std::size_t>(i)], 1e-5f) << c.n << "/" << i;
}

TEST(DropRules, TheFirstOverlappingTargetInListOrderIsTaken) {
  const eng::Bounds held = eng::Bounds::fromCenterSize({0, 0}, {2, 2});
  const std::vector<eng::Bounds> apart{eng::Bounds::fromCenterSize({5, 0}, {2, 2})};
  EXPECT_FALSE(firstOverlapping(held, apart));
  // Both overlap; list order decides, not the size of the overlap.
  const std::vector<eng::Bounds> both{eng::Bounds::fromCenterSize({1.9f, 0}, {2, 2}),
                                      eng::Bounds::fromCenterSize({0.1f, 0}, {2, 2})};
  // The first box overlaps by only 0.1 in x, the second by 1.9, and still index 0 is taken.
  EXPECT_EQ(firstOverlapping(held, both), 0u);
  // An edge in common is an overlap.
  const std::vector<eng::Bounds> touching{eng::Bounds::fromCenterSize({5, 0}, {2, 2}),
                                          eng::Bounds::fromCenterSize({2, 2}, {2, 2})};
  // The second box spans 1 to 3 on both axes and so meets the held one just at the point (1, 1).
  EXPECT_EQ(firstOverlapping(held, touching), 1u);
}

TEST(DropRules, TheNearestCentreWithinTheLimitWinsAndTiesGoToTheLater) {
  struct Case {
    const char* what;
    std::vector<eng::Vec2> candidates;
    std::optional<std::size_t> best;
  };
  // Measured from the origin with limit 1, which is inclusive: (0, 1) counts, (0, -1.01) does not.
  const Case cases[] = {
      {"none near", {{1.5f, 0}, {0, -1.01f}}, std::nullopt},
      {"exactly at the limit", {{0, 1}}, 0},
      {"the nearer one", {{0.5f, 0}, {0.2f, 0}, {0.9f, 0}}, 1},
      {"a tie goes to the later", {{-1, 0}, {1, 0}}, 1},
      {"a tie after a nearer one keeps the nearer", {{0.3f, 0}, {-1, 0}, {1, 0}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestWithin({0, 0}, c.candidates, 1.0f), c.best) << c.what;
}

}  // namespace
}  // namespace glyph

/*
 * Equal seeds must give equal draws and a neighbouring seed different ones, while a default-built
 * RandomSeeds isn't fixed.
 */
#include "platform/runtime/random_seeds.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RandomSeeds, AFixedSeedGivesTheSameSequenceEveryRun) {
  RandomSeeds a(42), b(42), c(43);
  for (int i = 0; i < 5; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    EXPECT_NE(x, c.next());
  }
  EXPECT_TRUE(a.fixed());
  EXPECT_FALSE(RandomSeeds().fixed());
}

}  // namespace
}  // namespace eng

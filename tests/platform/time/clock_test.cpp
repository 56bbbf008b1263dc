/*
 * Feeds hand-picked deltas to advance() and reads back game time, real time and the frame count.
 * Game time follows the scale and the step limit, while real time since startup keeps the
 * unscaled, unlimited sum.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

TEST(Clock, ScalesGameTimeFromTheNextFrame) {
  Clock clock;
  clock.advance(0.1f);
  clock.setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.1f) << "a frame never mixes two scales";
  clock.advance(0.1f);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(clock.realDeltaTime(), 0.1f);
  clock.setTimeScale(0);
  clock.advance(0.1f);
  EXPECT_EQ(clock.deltaTime(), 0.0f);
  // Game time sums the scaled deltas, 0.1 + 0.05 + 0 = 0.15, while real time gets 0.1 from each of
  // the three frames.
  EXPECT_NEAR(clock.time(), 0.15, 1e-6);
  EXPECT_NEAR(clock.realTimeSinceStartup(), 0.3, 1e-6);
  EXPECT_EQ(clock.frameCount(), 3u);
}

TEST(Clock, NegativeOrBrokenInputCountsAsNothing) {
  Clock clock;
  clock.setTimeScale(-2);
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.setTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(clock.timeScale(), 0.0f);
  clock.setTimeScale(1);
  clock.advance(-1);
  clock.advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(clock.time(), 0.0);
  EXPECT_EQ(clock.realTimeSinceStartup(), 0.0);
  // A negative or NaN delta adds no time, but its advance() still counts as a frame.
  EXPECT_EQ(clock.frameCount(), 2u);
}

TEST(Clock, AStallStepsAtMostMaxDeltaButRealTimeKeepsItAll) {
  Clock clock;
  clock.advance(5);
  EXPECT_FLOAT_EQ(clock.deltaTime(), Clock::kDefaultMaxDelta);
  EXPECT_FLOAT_EQ(clock.realDeltaTime(), Clock::kDefaultMaxDelta);
  EXPECT_DOUBLE_EQ(clock.realTimeSinceStartup(), 5.0);
  clock.setMaxDelta(0);
  clock.advance(5);
  EXPECT_FLOAT_EQ(clock.deltaTime(), 5.0f) << "0 removes the limit";
}

}  // namespace
}  // namespace eng

// Pacing a window's frame loop with and without vsync, on a made-up clock.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, WithVsyncItOnlyStepsInWhenPresentDoesNotWait) {
  FramePacer pacer(60, true);
  Clock::time_point t{};
  EXPECT_EQ(pacer.delayAfterPresent(t), Clock::duration::zero());
  // The display held each present for a whole period: no sleeping.
  for (int i = 0; i < 5; ++i) {
    t += pacer.period();
    EXPECT_EQ(pacer.delayAfterPresent(t), Clock::duration::zero());
  }
  // Present came back at once (a hidden window): sleep out the period.
  t += 1ms;
  EXPECT_EQ(pacer.delayAfterPresent(t), pacer.period() - 1ms);
}

TEST(FramePacer, AFrameNotShownWaitsOutItsPeriodEvenWithVsync) {
  FramePacer pacer(60, true);
  Clock::time_point t{};
  pacer.delayAfterFrame(t, true);
  // Nothing changed: the frame took 2 ms and was not shown.
  for (int i = 0; i < 3; ++i) {
    t += 2ms;
    const auto delay = pacer.delayAfterFrame(t, false);
    EXPECT_EQ(delay, pacer.period() - 2ms);
    t += delay;
  }
  // Not shown but slow (more than half a period): only the rest of it.
  t += 12ms;
  EXPECT_EQ(pacer.delayAfterFrame(t, false), pacer.period() - 12ms);
}

TEST(FramePacer, WithoutVsyncItKeepsASteadyScheduleAndForgivesStalls) {
  FramePacer pacer(50, false);  // 20 ms frames
  Clock::time_point t{};
  pacer.delayAfterPresent(t);
  // Frames costing 5 ms sleep 15 ms, without drifting.
  for (int i = 0; i < 4; ++i) {
    t += 5ms;
    const auto delay = pacer.delayAfterPresent(t);
    EXPECT_EQ(delay, 15ms);
    t += delay;
  }
  // A frame late by more than a period does not make the next ones rush.
  t += 70ms;
  EXPECT_EQ(pacer.delayAfterPresent(t), Clock::duration::zero());
  t += 5ms;
  EXPECT_EQ(pacer.delayAfterPresent(t), 15ms);
}

}  // namespace
}  // namespace glyph

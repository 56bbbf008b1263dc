// The start-up line counts from the moment the process started.
#include "app/startup_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace glyph {
namespace {

using namespace std::chrono_literals;

TEST(StartupTimer, TheLineCountsWhatWentBeforeTheTimerAsLoading) {
  const auto now = StartupTimer::Clock::now();
  StartupTimer timer(now, 18ms);
  EXPECT_EQ(timer.report(), "") << "nothing to say before a stage is marked";
  timer.mark("engine");
  const std::string line = timer.report();
  EXPECT_EQ(line.rfind("start-up: first frame after ", 0), 0u) << line;
  EXPECT_NE(line.find("(loading 18.0, engine "), std::string::npos) << line;
  const double total = std::stod(line.substr(std::string("start-up: first frame after ").size()));
  EXPECT_GE(total, 18.0) << line;
}

TEST(StartupTimer, TheProcessIsSeenToHaveRunForTheTimeSpentInIt) {
  const auto before = StartupTimer::sinceProcessStart();
  EXPECT_GT(before, StartupTimer::Clock::duration::zero()) << "the system tells how long the process has run";
  // Busy, so that the time on the processor grows with the time passing.
  const auto until = StartupTimer::Clock::now() + 30ms;
  volatile unsigned spin = 0;
  while (StartupTimer::Clock::now() < until) spin = spin + 1;
  const auto after = StartupTimer::sinceProcessStart();
  EXPECT_GE(after - before, 20ms);
  EXPECT_LT(after - before, 10s);
  // The recorded start counts time spent waiting too, which the processor
  // time cannot.
  std::this_thread::sleep_for(30ms);
  EXPECT_GE(StartupTimer::sinceProcessStart() - after, 20ms);
}

}  // namespace
}  // namespace glyph

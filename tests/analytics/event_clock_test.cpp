/*
 * Checks the event clock's epoch times and local dates against a fixed instant and fixed zone
 * offsets, then the system zone's offset for plausibility.
 */
#include "analytics/event_clock.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

using namespace std::chrono_literals;

// Freezes the clock at t, so results do not depend on when or where the test runs.
EventClock at(std::chrono::system_clock::time_point t, std::chrono::seconds zone) {
  return EventClock([t] { return t; }, EventClock::fixedZone(zone));
}

TEST(EventClock, EpochTimesAndLocalDatesFollowTheZone) {
  // 2024-01-08 23:30:00.6 UTC.
  const auto t = std::chrono::sys_days(std::chrono::year(2024) / 1 / 8) + 23h + 30min + 600ms;
  const EventClock utc = at(t, 0s);
  EXPECT_EQ(utc.UTCCurrent(), 1704756601);  // rounded to the nearest second
  EXPECT_DOUBLE_EQ(utc.GetUTCCurrentTimeStamp(false), 1704756600.6);
  EXPECT_DOUBLE_EQ(utc.GetUTCCurrentTimeStamp(true), 1704756600600.0);
  EXPECT_EQ(utc.GetCurrLocalDateStr(), "2024-01-08");
  // One hour past 23:30 is already the next day.
  EXPECT_EQ(at(t, 1h).GetCurrLocalDateStr(), "2024-01-09");
  EXPECT_EQ(at(t, -24h).GetCurrLocalDateStr(), "2024-01-07");

  const LocalDateTime local = at(t, 9h).UnixTimeStampToDateTime(1704756600.0);
  EXPECT_EQ(local.text(), "2024-01-09 08:30:00");
}

TEST(EventClock, SystemZoneAnswersAWholeOffset) {
  const auto offset =
      EventClock::systemZone()(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  // The largest offset in civil use is UTC+14; abs covers zones west of UTC.
  EXPECT_LE(std::chrono::abs(offset), 14h);
}

}  // namespace
}  // namespace glyph

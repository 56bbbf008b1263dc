// Wall-clock time for the event log: epoch seconds for stored timestamps and
// local calendar dates for the daily counters and retention. Both the clock
// and the time zone can be replaced, so tests run on a fixed date in a fixed
// zone whatever the machine says.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace glyph {

// A local date and time of day.
struct LocalDateTime {
  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<std::chrono::milliseconds> time{std::chrono::milliseconds(0)};
  // "yyyy-MM-dd HH:mm:ss".
  std::string text() const;
};

class EventClock {
 public:
  using Now = std::function<std::chrono::system_clock::time_point()>;
  // The local time's offset from UTC at an instant (daylight saving moves it).
  using ZoneOffset = std::function<std::chrono::seconds(std::chrono::sys_seconds)>;

  // The system clock in the process's time zone.
  EventClock();
  EventClock(Now now, ZoneOffset offset);

  static ZoneOffset systemZone();
  static ZoneOffset fixedZone(std::chrono::seconds offset);

  // Whole seconds since 1970-01-01 00:00 UTC, to the nearest second.
  std::int64_t UTCCurrent() const;
  // The same span, in milliseconds when mill is set, else in seconds.
  double GetUTCCurrentTimeStamp(bool mill) const;
  LocalDateTime UnixTimeStampToDateTime(double seconds) const;
  // Today's local date as "yyyy-MM-dd".
  std::string GetCurrLocalDateStr() const;

  // The local calendar day of an epoch second.
  std::chrono::sys_days localDay(std::int64_t epochSeconds) const;
  std::chrono::sys_days today() const;

  static std::string dateText(std::chrono::year_month_day date);

 private:
  Now now_;
  ZoneOffset offset_;
};

}  // namespace glyph

#include "analytics/event_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace glyph {

using std::chrono::floor;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

std::string LocalDateTime::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", EventClock::dateText(date).c_str(),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buf;
}

EventClock::EventClock() : EventClock(&std::chrono::system_clock::now, systemZone()) {}

EventClock::EventClock(Now now, ZoneOffset offset) : now_(std::move(now)), offset_(std::move(offset)) {}

EventClock::ZoneOffset EventClock::systemZone() {
  return [](sys_seconds at) {
    const std::time_t t = static_cast<std::time_t>(at.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return seconds(0);
    return seconds(local.tm_gmtoff);
  };
}

EventClock::ZoneOffset EventClock::fixedZone(seconds offset) {
  return [offset](sys_seconds) { return offset; };
}

std::int64_t EventClock::UTCCurrent() const {
  const auto since = now_().time_since_epoch();
  return std::chrono::round<seconds>(since).count();
}

double EventClock::GetUTCCurrentTimeStamp(bool mill) const {
  const std::chrono::duration<double> since = now_().time_since_epoch();
  return mill ? since.count() * 1000.0 : since.count();
}

LocalDateTime EventClock::UnixTimeStampToDateTime(double epochSeconds) const {
  const auto at = std::chrono::sys_time<milliseconds>(milliseconds(std::llround(epochSeconds * 1000.0)));
  const auto local = at + offset_(floor<seconds>(at));
  const sys_days day = floor<std::chrono::days>(local);
  return {std::chrono::year_month_day(day), std::chrono::hh_mm_ss<milliseconds>(local - day)};
}

std::string EventClock::GetCurrLocalDateStr() const { return dateText(std::chrono::year_month_day(today())); }

sys_days EventClock::localDay(std::int64_t epochSeconds) const {
  const sys_seconds at{seconds(epochSeconds)};
  return floor<std::chrono::days>(at + offset_(at));
}

sys_days EventClock::today() const { return localDay(floor<seconds>(now_()).time_since_epoch().count()); }

std::string EventClock::dateText(std::chrono::year_month_day date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return buf;
}

}  // namespace glyph

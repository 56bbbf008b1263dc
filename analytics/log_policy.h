// Which events reach the analytics service: a few noisy advertising events
// are sampled at a configurable share, everything else always goes out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace glyph {

enum class LOGLEVEL { FULL = 0, HALF = 1, ONE_TENTH = 2, ONE_PERCENT = 3, THOUSANDTH = 4, OFF = 5 };

class LogPolicy {
 public:
  // A uniform draw in [0, 1).
  using Draw = std::function<double()>;
  // The device's country code in upper case, "" when unknown.
  using CountrySource = std::function<std::string()>;

  // The default draw seeds a fresh generator from the clock on every call,
  // so sampling decisions are independent of each other and of other users
  // of random numbers.
  explicit LogPolicy(CountrySource country = {}, Draw draw = {});

  bool ShouldLog(std::string_view event_name) const;

  // Sets the level and its share of logged events; OFF and any value past
  // THOUSANDTH log none.
  void SetLogLovel(LOGLEVEL level);
  void AppendFillEvent(std::string_view event_name);
  // Sampled events are always logged on devices of this country.
  void SetExceptCountry(std::string_view country);

  const std::string& fillEvents() const { return fill_events_; }
  LOGLEVEL logLevel() const { return logLevel_; }
  float ratio() const { return ratio_; }
  bool exception() const { return exception_; }

  static double clockSeededDraw();

 private:
  CountrySource country_;
  Draw draw_;
  // The sampled names joined by "-"; membership is a plain substring test,
  // so any name contained in the list ("load", "ad_load") is sampled too.
  std::string fill_events_ = "ad_load_delay-ad_load_failed-ad_load_success-";
  LOGLEVEL logLevel_ = LOGLEVEL::ONE_PERCENT;
  float ratio_ = 0.01f;
  bool exception_ = false;
};

}  // namespace glyph

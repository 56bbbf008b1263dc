#include "analytics/log_policy.h"

#include <cctype>
#include <chrono>
#include <random>

namespace glyph {

LogPolicy::LogPolicy(CountrySource country, Draw draw)
    : country_(std::move(country)), draw_(draw ? std::move(draw) : Draw(&LogPolicy::clockSeededDraw)) {}

double LogPolicy::clockSeededDraw() {
  const auto seed = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::mt19937_64 generator(seed);
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

bool LogPolicy::ShouldLog(std::string_view event_name) const {
  if (fill_events_.find(event_name) == std::string::npos) return true;
  if (exception_ || logLevel_ == LOGLEVEL::FULL) return true;
  return draw_() <= static_cast<double>(ratio_);
}

void LogPolicy::SetLogLovel(LOGLEVEL level) {
  logLevel_ = level;
  switch (level) {
    case LOGLEVEL::FULL:
      ratio_ = 1.0f;
      break;
    case LOGLEVEL::HALF:
      ratio_ = 0.5f;
      break;
    case LOGLEVEL::ONE_TENTH:
      ratio_ = 0.1f;
      break;
    case LOGLEVEL::ONE_PERCENT:
      ratio_ = 0.01f;
      break;
    case LOGLEVEL::THOUSANDTH:
      ratio_ = 0.001f;
      break;
    default:
      ratio_ = 0.0f;
      break;
  }
}

void LogPolicy::AppendFillEvent(std::string_view event_name) {
  fill_events_ += '-';
  fill_events_ += event_name;
}

void LogPolicy::SetExceptCountry(std::string_view country) {
  std::string upper(country);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (country_ && country_() == upper) exception_ = true;
}

}  // namespace glyph

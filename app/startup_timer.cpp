#include "app/startup_timer.h"

#include <cstdio>

namespace glyph {

namespace {

std::string milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

void StartupTimer::mark(std::string_view stage) {
  const Clock::time_point now = Clock::now();
  stages_.emplace_back(std::string(stage), std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
}

std::string StartupTimer::report() const {
  if (stages_.empty()) return {};
  std::string text = "start-up: first frame after " +
                     milliseconds(std::chrono::duration<double, std::milli>(last_ - start_).count()) + " ms (";
  for (std::size_t i = 0; i < stages_.size(); ++i)
    text += (i ? ", " : "") + stages_[i].first + " " + milliseconds(stages_[i].second);
  return text + ")";
}

}  // namespace glyph

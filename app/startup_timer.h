// Times the program's start-up stage by stage, from entering the program to
// the first frame shown, and reports it once on the log: the first thing to
// look at when start-up gets slower.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyph {

class StartupTimer {
 public:
  using Clock = std::chrono::steady_clock;

  StartupTimer() : start_(Clock::now()), last_(start_) {}

  // Ends the stage that ran since the previous mark (or since the start).
  void mark(std::string_view stage);
  // "start-up: first frame after 41.2 ms (engine 3.1, scene 12.9, ...)" once
  // the first frame is out; empty before any stage was marked.
  std::string report() const;

 private:
  Clock::time_point start_;
  Clock::time_point last_;
  std::vector<std::pair<std::string, double>> stages_;  // name, milliseconds
};

}  // namespace glyph

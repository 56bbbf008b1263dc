// Times the program's start-up stage by stage, from the moment the process
// started to the first frame shown, and reports it once on the log: the
// first thing to look at when start-up gets slower.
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

  // The clock starts when the process did: what went before this moment
  // (mapping and linking the libraries, their constructors, reading the
  // options) is the first stage, "loading".
  StartupTimer() : StartupTimer(Clock::now(), sinceProcessStart()) {}
  // Made at `now`, `earlier` after the process started.
  StartupTimer(Clock::time_point now, Clock::duration earlier);

  // Ends the stage that ran since the previous mark (or since the start).
  void mark(std::string_view stage);
  // "start-up: first frame after 41.2 ms (loading 18.0, engine 3.1, ...)"
  // once the first frame is out; empty before any stage was marked.
  std::string report() const;

  // How long this process has run, as closely as the system tells: the
  // larger of the main thread's time on and waiting for a processor (to the
  // nanosecond, but blind to sleeps) and the time since its recorded start
  // (whole clock ticks, taken a tick short). Zero where neither is known.
  static Clock::duration sinceProcessStart();

 private:
  Clock::time_point start_;
  Clock::time_point last_;
  std::vector<std::pair<std::string, double>> stages_;  // name, milliseconds
  bool marked_ = false;
};

}  // namespace glyph

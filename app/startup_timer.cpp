#include "app/startup_timer.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace glyph {

namespace {

std::string milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

double toMs(StartupTimer::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A small file of the process's own, read whole; empty when it cannot be.
// Plain calls: this runs first thing, before anything else has warmed up
// the streams.
std::string readProcFile(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[1024];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return text;
}

// The main thread's nanoseconds on a processor and waiting for one.
std::chrono::nanoseconds scheduledTime() {
  const std::string stat = readProcFile("/proc/thread-self/schedstat");
  unsigned long long running = 0, waiting = 0;
  if (std::sscanf(stat.c_str(), "%llu %llu", &running, &waiting) != 2) return {};
  return std::chrono::nanoseconds(running + waiting);
}

// Since the start recorded for the process, in clock ticks after boot, less
// a tick for the part of one the record leaves out.
std::chrono::nanoseconds sinceRecordedStart() {
  const std::string stat = readProcFile("/proc/self/stat");
  // The program's name, in brackets, may hold spaces; the fields after it
  // are plain. The start time is the 22nd field, the 20th after the name.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  const char* field = stat.c_str() + close + 1;
  for (int i = 0; i < 19 && field; ++i) field = std::strchr(field + 1, ' ');
  unsigned long long ticks = 0;
  const long perSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (!field || std::sscanf(field, "%llu", &ticks) != 1 || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
    return {};
  const auto started = std::chrono::nanoseconds(
      static_cast<long long>((ticks + 1) * 1'000'000'000ull / static_cast<unsigned long long>(perSecond)));
  const auto sinceBoot = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  return std::max(std::chrono::nanoseconds::zero(), sinceBoot - started);
}

}  // namespace

StartupTimer::StartupTimer(Clock::time_point now, Clock::duration earlier) : start_(now - earlier), last_(now) {
  if (earlier > Clock::duration::zero()) stages_.emplace_back("loading", toMs(earlier));
}

StartupTimer::Clock::duration StartupTimer::sinceProcessStart() {
  return std::chrono::duration_cast<Clock::duration>(std::max(scheduledTime(), sinceRecordedStart()));
}

void StartupTimer::mark(std::string_view stage) {
  const Clock::time_point now = Clock::now();
  stages_.emplace_back(std::string(stage), toMs(now - last_));
  last_ = now;
  marked_ = true;
}

std::string StartupTimer::report() const {
  if (!marked_) return {};
  std::string text = "start-up: first frame after " + milliseconds(toMs(last_ - start_)) + " ms (";
  for (std::size_t i = 0; i < stages_.size(); ++i)
    text += (i ? ", " : "") + stages_[i].first + " " + milliseconds(stages_[i].second);
  return text + ")";
}

}  // namespace glyph

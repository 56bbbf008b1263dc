// The diagnostic log: plain text lines with a level, to standard error, to a
// file in the data directory, and to any capture a test installs. The game's
// diagnostic texts are behaviour, so tests read them back from here. A text
// is always one line: its control characters are escaped (control_escape.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

std::string_view toString(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // Standard error is on by default; tests and headless tools may turn it off.
  void setEchoToStderr(bool on);
  // A log file is moved to "<name>.1" (and the older ones one number on)
  // once it passes this size, at opening or while written, and the oldest
  // beyond the kept ones goes: the file of a game played for months stays
  // bounded, and the last few launches stay readable.
  static constexpr std::uintmax_t kRotateBytes = std::uintmax_t{2} << 20;
  static constexpr int kKeptOldFiles = 3;

  // Appends to this file from now on; a file that cannot be opened (or is
  // no regular file) is reported once on the log itself and otherwise
  // ignored.
  void openFile(const std::filesystem::path& path);
  // Extra sinks; the handle removes the sink again.
  int addSink(Sink sink);
  void removeSink(int handle);

 private:
  std::mutex mutex_;  // lines may come from worker threads
  bool echo_ = true;
  // Under the lock: moves the file aside and starts a new one.
  void rotateFile();

  std::ofstream file_;
  std::filesystem::path filePath_;
  std::uintmax_t fileBytes_ = 0;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSink_ = 1;
};

// Collects lines for a test while it lives.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool contains(std::string_view fragment) const;
  std::size_t count(std::string_view fragment) const;
  void clear();

 private:
  Log& log_;
  int handle_;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace eng

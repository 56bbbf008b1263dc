// Appends JSON lines to a file: the common record of the service stand-ins.
// Records written to the file are not kept in memory as well, so a long run
// costs nothing per record; they are read back from the file when asked for.
// Safe to call from several threads.
//
// The records live in the data directory for as long as the game is played,
// so like the game's log they are bounded: before a line would take the file
// past a size, the file is moved aside to "<name>.1" (the older ones a number
// on, the oldest beyond the kept ones dropped) and a new one begun. A line is
// never split: each file holds whole lines, and a single line longer than the
// size gets a file of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct RecordRotation {
  // The log's numbers (platform/base/log.h): at about 260 bytes a level,
  // one file holds some 8000 levels of analytics, and a record never takes
  // more than four files of it.
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{2} << 20;
  static constexpr int kKeptOldFiles = 3;

  std::uintmax_t maxBytes = kMaxBytes;
  int keptOldFiles = kKeptOldFiles;
};

class JsonLineFile {
 public:
  // Without a file only the latest records are kept in memory.
  static constexpr std::size_t kMemoryLines = 4096;

  // An empty path keeps the lines in memory only; a file that cannot be
  // opened is reported once and the lines are kept in memory instead.
  explicit JsonLineFile(const std::filesystem::path& path, RecordRotation rotation = {});

  // line is one serialised JSON value without a line break.
  void append(std::string line);
  // The lines appended through this object, oldest first, as far as the
  // kept files still hold them.
  std::vector<std::string> lines() const;

 private:
  // Under the lock: moves the file aside and begins a new one.
  void rotate();

  mutable std::mutex mutex_;
  std::filesystem::path path_;
  RecordRotation rotation_;
  std::ofstream file_;
  bool onFile_ = false;       // the file was opened: lines() reads it back
  std::uintmax_t start_ = 0;  // where this object's lines begin in the file it opened
  std::uintmax_t bytes_ = 0;  // the size of the current file
  int rotations_ = 0;         // how often this object moved the file aside
  std::deque<std::string> memory_;
};

}  // namespace eng

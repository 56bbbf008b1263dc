// Appends JSON lines to a file: the common record of the service stand-ins.
// Records written to the file are not kept in memory as well, so a long run
// costs nothing per record; they are read back from the file when asked for.
// Safe to call from several threads.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class JsonLineFile {
 public:
  // Without a file only the latest records are kept in memory.
  static constexpr std::size_t kMemoryLines = 4096;

  // An empty path keeps the lines in memory only; a file that cannot be
  // opened is reported once and the lines are kept in memory instead.
  explicit JsonLineFile(const std::filesystem::path& path);

  // line is one serialised JSON value without a line break.
  void append(std::string line);
  // The lines appended through this object, oldest first.
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path path_;
  std::ofstream file_;
  std::uintmax_t start_ = 0;  // where this object's lines begin in the file
  std::deque<std::string> memory_;
};

}  // namespace eng

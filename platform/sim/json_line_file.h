// Appends JSON lines to a file and keeps a copy in memory: the common record
// of the service stand-ins. Safe to call from several threads.
#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class JsonLineFile {
 public:
  // An empty path keeps the lines in memory only; a file that cannot be
  // opened is reported once and the lines are still kept in memory.
  explicit JsonLineFile(const std::filesystem::path& path);

  // line is one serialised JSON value without a line break.
  void append(std::string line);
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::ofstream file_;
  std::vector<std::string> lines_;
};

}  // namespace eng

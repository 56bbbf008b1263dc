#include "platform/sim/json_line_file.h"

#include <cstdio>

namespace eng {

JsonLineFile::JsonLineFile(const std::filesystem::path& path) {
  if (path.empty()) return;
  file_.open(path, std::ios::app);
  // The stand-ins have no log of their own; standard error is where a
  // developer running the desktop build looks.
  if (!file_) std::fprintf(stderr, "cannot open the service record %s; keeping it in memory\n", path.c_str());
}

void JsonLineFile::append(std::string line) {
  std::lock_guard lock(mutex_);
  if (file_) {
    file_ << line << '\n';
    file_.flush();  // the record must survive the app being killed
  }
  lines_.push_back(std::move(line));
}

std::vector<std::string> JsonLineFile::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace eng

#include "platform/sim/json_line_file.h"

#include <cstdio>
#include <system_error>

namespace eng {

JsonLineFile::JsonLineFile(const std::filesystem::path& path) : path_(path) {
  if (path.empty()) return;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  start_ = ec ? 0 : size;
  file_.open(path, std::ios::app);
  // The stand-ins have no log of their own; standard error is where a
  // developer running the desktop build looks.
  if (!file_) std::fprintf(stderr, "cannot open the service record %s; keeping it in memory\n", path.c_str());
}

void JsonLineFile::append(std::string line) {
  std::lock_guard lock(mutex_);
  if (file_.is_open() && file_) {
    file_ << line << '\n';
    file_.flush();  // the record must survive the app being killed
    return;
  }
  memory_.push_back(std::move(line));
  if (memory_.size() > kMemoryLines) memory_.pop_front();
}

std::vector<std::string> JsonLineFile::lines() const {
  std::lock_guard lock(mutex_);
  if (!file_.is_open()) return {memory_.begin(), memory_.end()};
  std::vector<std::string> out;
  std::ifstream in(path_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start_));
  for (std::string line; std::getline(in, line);) out.push_back(std::move(line));
  // Lines kept in memory after the file failed part of the way come last.
  out.insert(out.end(), memory_.begin(), memory_.end());
  return out;
}

}  // namespace eng

#include "platform/sim/json_line_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/base/numbered_files.h"

namespace eng {

JsonLineFile::JsonLineFile(const std::filesystem::path& path, RecordRotation rotation)
    : path_(path), rotation_(rotation) {
  if (path.empty()) return;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  start_ = ec ? 0 : size;
  bytes_ = start_;
  file_.open(path, std::ios::app);
  onFile_ = file_.is_open();
  // The stand-ins have no log of their own; standard error is where a
  // developer running the desktop build looks.
  if (!file_) std::fprintf(stderr, "cannot open the service record %s; keeping it in memory\n", path.c_str());
}

void JsonLineFile::append(std::string line) {
  std::lock_guard lock(mutex_);
  if (file_.is_open() && file_) {
    // A file too big already when the record opened goes aside with the
    // first line, too.
    const std::uintmax_t need = line.size() + 1;
    if (bytes_ > 0 && bytes_ + need > rotation_.maxBytes) rotate();
  }
  if (file_.is_open() && file_) {
    file_ << line << '\n';
    file_.flush();  // the record must survive the app being killed
    bytes_ += line.size() + 1;
    return;
  }
  memory_.push_back(std::move(line));
  if (memory_.size() > kMemoryLines) memory_.pop_front();
}

void JsonLineFile::rotate() {
  file_.close();
  moveAside(path_, rotation_.keptOldFiles);
  ++rotations_;
  bytes_ = 0;
  file_.open(path_, std::ios::app);
  if (!file_) std::fprintf(stderr, "cannot begin the service record %s again; keeping it in memory\n", path_.c_str());
}

std::vector<std::string> JsonLineFile::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  if (onFile_) {
    // The files this object wrote, oldest first: the one it opened (now
    // moved aside as often as it rotated), down to the current one.
    for (int n = std::min(rotations_, std::max(rotation_.keptOldFiles, 0)); n >= 0; --n) {
      std::ifstream in(n == 0 ? path_ : numberedFile(path_, n), std::ios::binary);
      if (n == rotations_) in.seekg(static_cast<std::streamoff>(start_));
      for (std::string line; std::getline(in, line);) out.push_back(std::move(line));
    }
  }
  // Lines kept in memory after the file failed part of the way come last.
  out.insert(out.end(), memory_.begin(), memory_.end());
  return out;
}

}  // namespace eng

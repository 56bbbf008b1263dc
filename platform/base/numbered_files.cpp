/*
 * Shifts a file and its numbered predecessors up by renaming, going on past filesystem errors.
 */
#include "platform/base/numbered_files.h"

#include <string>
#include <system_error>

namespace eng {

std::filesystem::path numberedFile(const std::filesystem::path& path, int n) {
  std::filesystem::path p = path;
  p += "." + std::to_string(n);
  return p;
}

void moveAside(const std::filesystem::path& path, int kept) {
  std::error_code ec;
  if (kept <= 0) {
    std::filesystem::remove(path, ec);
    return;
  }
  std::filesystem::remove(numberedFile(path, kept), ec);
  // Highest number first, so each target is already free: with kept 3, .2 becomes .3 before .1
  // becomes .2.
  for (int n = kept - 1; n >= 1; --n) std::filesystem::rename(numberedFile(path, n), numberedFile(path, n + 1), ec);
  std::filesystem::rename(path, numberedFile(path, 1), ec);
}

}  // namespace eng

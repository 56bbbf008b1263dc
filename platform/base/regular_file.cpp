#include "platform/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  // Non-blocking, so that opening a pipe with no writer returns at once; the
  // check below then refuses it.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    result.missing = errno == ENOENT;
    result.error = std::strerror(errno);
    return result;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    return result;
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result.error = "it is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  std::string content(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t at = 0;
  // Up to the size found; a file that grows meanwhile is read as it was.
  while (at < content.size()) {
    const ssize_t got = ::read(file.fd, content.data() + at, content.size() - at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = std::strerror(errno);
      return result;
    }
    if (got == 0) break;  // it shrank meanwhile
    at += static_cast<std::size_t>(got);
  }
  content.resize(at);
  result.content = std::move(content);
  return result;
}

}  // namespace eng

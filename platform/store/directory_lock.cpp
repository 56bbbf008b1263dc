#include "platform/store/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace eng {

DirectoryLock::DirectoryLock(const std::filesystem::path& directory) {
  const std::filesystem::path file = directory / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    error_ = file.string() + " cannot be opened: " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    // The process number, for the message of a second game, written over
    // the last one in a line of fixed width: emptying the file first would
    // cost a journal commit on every start.
    char line[kLineWidth + 1];
    const int length = std::snprintf(line, sizeof line, "%-*d\n", kLineWidth - 1, static_cast<int>(::getpid()));
    const bool noted = length == kLineWidth && ::pwrite(fd_, line, kLineWidth, 0) == kLineWidth;
    (void)noted;  // without it only the message of a second game lacks the number
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::Taken;
    char text[32] = {};
    const ssize_t got = ::pread(fd_, text, sizeof text - 1, 0);
    if (got > 0) std::from_chars(text, text + got, holder_);
  } else {
    error_ = file.string() + " cannot be locked: " + std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
  // Closing the file frees the lock; the file stays for the next game.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng

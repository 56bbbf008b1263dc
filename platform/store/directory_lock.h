// Holds the player's data directory for one running game. Two games on one
// directory would each re-read the other's progress and play two levels at
// once; the second one finds the directory taken and says so instead. The
// lock is the kernel's, on a file in the directory, so a game that is killed
// frees it at once.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class DirectoryLock {
 public:
  static constexpr const char* kFileName = "glyph.lock";

  enum class State {
    Held,         // this process has the directory
    Taken,        // another running process has it
    Unavailable,  // no lock can be taken here (a read-only folder, say)
  };

  // Tries once, without waiting.
  explicit DirectoryLock(const std::filesystem::path& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  State state() const { return state_; }
  // For Taken: the holder's process number as it wrote it, or 0 when unknown.
  long holder() const { return holder_; }
  // For Unavailable: why.
  const std::string& error() const { return error_; }

 private:
  // The holder's number, padded with spaces, and a line end.
  static constexpr int kLineWidth = 12;

  int fd_ = -1;
  State state_ = State::Unavailable;
  long holder_ = 0;
  std::string error_;
};

}  // namespace eng

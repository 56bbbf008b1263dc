/*
 * Builds the argument array for posix_spawnp and starts the child with this process's environment.
 */
#include "platform/os/spawn.h"

#include <spawn.h>

#include <cstring>

extern char** environ;  // NOLINT: POSIX names it so

namespace eng {

std::optional<pid_t> spawnProgram(const std::string& program, const std::vector<std::string>& arguments, Log& log) {
  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.push_back(program);
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into storage, which must be complete by now: a later push_back could move
  // the strings.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    log.error("cannot start " + program + ": " + std::strerror(rc));
    return std::nullopt;
  }
  return pid;
}

}  // namespace eng

// Starts a program with its arguments passed as they are, never through a
// shell, so text such as a URL cannot run commands.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace eng {

// The child's process id, or empty (with an error line) when it could not be
// started. The program is looked up on PATH. The caller reaps the child.
std::optional<pid_t> spawnProgram(const std::string& program, const std::vector<std::string>& arguments, Log& log);

}  // namespace eng

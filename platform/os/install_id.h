// Identifiers that belong to one install: a random UUID (version 4) made the
// first time it is asked for and kept in a file, so it stays the same across
// restarts and changes only when the data directory is wiped.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "platform/base/log.h"

namespace eng {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex, y in 8..b.
std::string makeUuidV4(std::mt19937_64& random);
bool isUuid(std::string_view text);

// The identifier kept in file, or a new one written there. When the file
// cannot be written the new identifier is logged as temporary and returned.
std::string loadOrCreateInstallId(const std::filesystem::path& file, Log& log);

}  // namespace eng

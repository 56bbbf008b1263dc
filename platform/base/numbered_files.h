// The files a growing record is moved aside to once it is big enough:
// "<name>.1" the newest, up to "<name>.<kept>" the oldest. The log and the
// service stand-ins' records stay bounded this way, and their last parts
// stay readable.
#pragma once

#include <filesystem>

namespace eng {

// "<path>.<n>".
std::filesystem::path numberedFile(const std::filesystem::path& path, int n);

// Moves path to "<path>.1" and each older one a number on; the one that
// would pass "<path>.<kept>" goes (with kept 0, path itself goes). Missing
// files are skipped, and a file that cannot be moved is left where it is.
void moveAside(const std::filesystem::path& path, int kept);

}  // namespace eng

// Reading a whole file that must be an ordinary file of a sane size. Files
// in the data directory and the content folder may be anything a player's
// machine holds under that name: a named pipe would block the reader
// forever, a link to a device would never end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Larger settings, scene and script files than this are no files of ours.
inline constexpr std::size_t kLargestTextFile = std::size_t{64} << 20;

struct RegularFileRead {
  std::optional<std::string> content;  // empty when the file was refused
  bool missing = false;                // nothing under that name
  std::string error;                   // why it was refused, as a clause
};

// The file's bytes, or why not: missing, not a regular file (a folder, a
// pipe, a device), larger than maxBytes, or unreadable. Never blocks on a
// pipe or reads past maxBytes.
RegularFileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kLargestTextFile);

}  // namespace eng

// The player's data directory: where the store, the player's settings
// override and the log file live. By default the per-user data place of the
// desktop ($XDG_DATA_HOME/glyph, else ~/.local/share/glyph); the program and
// the tests may name another directory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/base/log.h"

namespace eng {

class DataDirectory {
 public:
  // Answers an environment variable, or null when it is not set.
  using Environment = std::function<const char*(const char*)>;

  static constexpr std::string_view kAppFolder = "glyph";

  explicit DataDirectory(std::filesystem::path root) : root_(std::move(root)) {}

  // The override when given (a --data-dir option), else the default place.
  static DataDirectory resolve(const std::optional<std::filesystem::path>& override);
  // The default place under this environment. XDG_DATA_HOME counts only when
  // it is an absolute path, as the desktop conventions require.
  static std::filesystem::path defaultRoot(const Environment& environment);

  const std::filesystem::path& path() const { return root_; }
  std::filesystem::path file(std::string_view name) const { return root_ / name; }

  // Creates the directory and its parents when missing; false, with an error
  // line, when that is impossible (the callers then run without saving).
  bool ensureExists(Log& log) const;

 private:
  std::filesystem::path root_;
};

}  // namespace eng

// The library's diagnostic lines. They go to the game's log once the game
// hands it over, and to standard error before that. Any thread.
#pragma once

#include <string_view>

namespace eng {
class Log;
}

namespace glyph {

class DebugUtils {
 public:
  static void DebugLog(std::string_view text);
  // Problems the game should fix (a broken configuration), on the same log.
  static void DebugError(std::string_view text);

  // The log must outlive its use here; nullptr returns to standard error.
  static void SetLog(eng::Log* log);
};

}  // namespace glyph

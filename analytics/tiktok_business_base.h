// What the TikTok bridge shares with its callers: its version and the shapes
// of the initialisation callback and of an initialiser taking one.
#pragma once

#include <functional>
#include <string>

namespace glyph {

struct TiktokBusinessBase {
  static constexpr const char* TiktokBusinessSdkVersion = "1.0.0.0";

  using InitCallback = std::function<void(bool success, const std::string& message)>;
  using Initializer = std::function<void(InitCallback)>;
};

}  // namespace glyph

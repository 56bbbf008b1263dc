// The settings the TikTok bridge starts the SDK with. The event log fills
// them before starting it; the setters chain:
//
//   config.setAppId(packageId).setBussinessId(tiktokId).setPlatform(Platform::ANDROID);
#pragma once

#include <string>

namespace glyph {

class TiktokBussinessConfiguration {
 public:
  // Kept for the SDK's other platform; the Android bridge does not read it.
  enum class Platform { ANDROID = 1, IOS = 2 };

  std::string appId;       // the app's package identifier
  std::string businessId;  // the game's TikTok application identifier
  Platform platform = Platform::ANDROID;

  TiktokBussinessConfiguration& setAppId(std::string id) {
    appId = std::move(id);
    return *this;
  }
  TiktokBussinessConfiguration& setBussinessId(std::string id) {
    businessId = std::move(id);
    return *this;
  }
  TiktokBussinessConfiguration& setPlatform(Platform p) {
    platform = p;
    return *this;
  }
};

}  // namespace glyph

// The device's country and language codes from the system's default locale:
// the first-open report, the sampling policy, the ad broker and the
// cross-promotion choose by them.
#pragma once

#include <string>

namespace eng {
class Log;
class OsServices;
}  // namespace eng

namespace glyph {

class ISOLanguageCode {
 public:
  // Upper case, "US"; "" (with a diagnostic line) when the locale is unread.
  static std::string GetCountryCode(const eng::OsServices& os, eng::Log& log);
  // Language, "_", country: "en_US"; "" when the locale is unread.
  static std::string GetLanguageCode(const eng::OsServices& os, eng::Log& log);
};

}  // namespace glyph

#include "analytics/iso_language_code.h"

#include <cctype>

#include "platform/base/log.h"
#include "platform/os/os_services.h"

namespace glyph {

std::string ISOLanguageCode::GetCountryCode(const eng::OsServices& os, eng::Log& log) {
  std::optional<eng::Locale> locale = os.defaultLocale();
  if (!locale) {
    log.info("AdSample-locale null");
    return "";
  }
  std::string country = locale->country;
  for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return country;
}

std::string ISOLanguageCode::GetLanguageCode(const eng::OsServices& os, eng::Log& log) {
  std::optional<eng::Locale> locale = os.defaultLocale();
  if (!locale) {
    log.info("AdSample-locale null");
    return "";
  }
  return locale->language + "_" + locale->country;
}

}  // namespace glyph

/*
 * Chooses the store link by platform, giving an empty string when that platform's identifier is
 * empty.
 */
#include "core/rating_link.h"

namespace glyph {

std::string ratingLink(eng::OsPlatform platform, std::string_view iosStoreId, std::string_view packageIdentifier) {
  switch (platform) {
    case eng::OsPlatform::IPhone:
      if (iosStoreId.empty()) return {};
      return "https://apps.apple.com/app/id" + std::string(iosStoreId) + "?action=write-review";
    case eng::OsPlatform::Android:
      if (packageIdentifier.empty()) return {};
      // The market scheme is opened by a store app on the device, not as a web page.
      return "market://details?id=" + std::string(packageIdentifier);
    case eng::OsPlatform::Other:
      break;
  }
  return {};
}

}  // namespace glyph

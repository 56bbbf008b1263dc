/*
 * Spellings are matched exactly, so "Android" with a capital gives Other.
 */
#include "platform/os/os_services.h"

namespace eng {

OsPlatform osPlatformFromName(std::string_view name) {
  if (name == "android") return OsPlatform::Android;
  if (name == "ios") return OsPlatform::IPhone;
  return OsPlatform::Other;
}

}  // namespace eng

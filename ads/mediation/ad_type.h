// The kinds of ad a unit serves. The numbers are fixed, as for the channels.
#pragma once

#include <optional>
#include <string_view>

namespace glyph {

enum class AD_TYPE {
  BANNER = 0,
  INTERSTITIAL = 1,
  VIDEO = 2,  // rewarded video
  NATIVE = 3,
  NATIVE_INTERSTITIAL = 4,
  CROSS_PROMO = 5,
  NONE = 6,
};

// "banner", "interstitial", "video", "native", "native_interstitial",
// "cross_promo", "none".
std::string_view TypeName(AD_TYPE type);
// Any letter case; nullopt for a name no type has.
std::optional<AD_TYPE> TypeFromName(std::string_view name);

}  // namespace glyph

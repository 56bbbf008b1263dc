// The ad networks a unit can belong to. The numbers are fixed: configuration
// tools and reports on other platforms use the same codes.
#pragma once

#include <optional>
#include <string_view>

namespace glyph {

enum class AD_CHANNEL {
  GOOGLE = 0,
  FACEBOOK = 1,
  ENGINEADS = 2,
  ADCOLONY = 3,
  MINTEGRAL = 4,
  CHARTBOOST = 5,
  BAIDUAD = 6,
  WMAD = 7,
  APPLOVIN = 8,
  PROMO = 9,
  TTADS = 10,
  MOPUB = 11,
  GDT = 12,
  KUAISHOU = 13,
  NONE = 14,
};

// The lower-case name used in the configuration and in reports ("google",
// "facebook", "engineads", "ttads", ...).
std::string_view ChannelName(AD_CHANNEL channel);
// The channel of a configuration name, in any letter case; nullopt for a
// name no channel has.
std::optional<AD_CHANNEL> ChannelFromName(std::string_view name);

}  // namespace glyph

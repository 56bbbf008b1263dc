/*
 * Translates between ad channels and their names in the configuration. Both directions search one
 * table, so a name written by ChannelName is one that ChannelFromName can look up.
 */
#include "ads/mediation/ad_channel.h"

#include <array>
#include <utility>

#include "ads/mediation/ascii_case.h"

namespace glyph {
namespace {

// The size is written out, so adding a row means raising it too; with too many rows the code does
// not compile.
constexpr std::array<std::pair<AD_CHANNEL, std::string_view>, 15> kNames{{
    {AD_CHANNEL::GOOGLE, "google"},
    {AD_CHANNEL::FACEBOOK, "facebook"},
    {AD_CHANNEL::ENGINEADS, "engineads"},
    {AD_CHANNEL::ADCOLONY, "adcolony"},
    {AD_CHANNEL::MINTEGRAL, "mintegral"},
    {AD_CHANNEL::CHARTBOOST, "chartboost"},
    {AD_CHANNEL::BAIDUAD, "baiduad"},
    {AD_CHANNEL::WMAD, "wmad"},
    {AD_CHANNEL::APPLOVIN, "applovin"},
    {AD_CHANNEL::PROMO, "promo"},
    {AD_CHANNEL::TTADS, "ttads"},
    {AD_CHANNEL::MOPUB, "mopub"},
    {AD_CHANNEL::GDT, "gdt"},
    {AD_CHANNEL::KUAISHOU, "kuaishou"},
    {AD_CHANNEL::NONE, "none"},
}};

}  // namespace

std::string_view ChannelName(AD_CHANNEL channel) {
  for (const auto& [c, name] : kNames) {
    if (c == channel) return name;
  }
  // A channel that is not in the table gets the same name as NONE.
  return "none";
}

std::optional<AD_CHANNEL> ChannelFromName(std::string_view name) {
  // Letter case is ignored, so "Google" finds GOOGLE; an unknown name gives nullopt, not NONE.
  for (const auto& [c, n] : kNames) {
    if (equalsIgnoringCase(n, name)) return c;
  }
  return std::nullopt;
}

}  // namespace glyph

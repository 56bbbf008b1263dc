/*
 * Translates ad types to their names and back by scanning one table, so the two directions cannot
 * drift apart.
 */
#include "ads/mediation/ad_type.h"

#include <array>
#include <utility>

#include "ads/mediation/ascii_case.h"

namespace glyph {
namespace {

constexpr std::array<std::pair<AD_TYPE, std::string_view>, 7> kNames{{
    {AD_TYPE::BANNER, "banner"},
    {AD_TYPE::INTERSTITIAL, "interstitial"},
    {AD_TYPE::VIDEO, "video"},
    {AD_TYPE::NATIVE, "native"},
    {AD_TYPE::NATIVE_INTERSTITIAL, "native_interstitial"},
    {AD_TYPE::CROSS_PROMO, "cross_promo"},
    {AD_TYPE::NONE, "none"},
}};

}  // namespace

std::string_view TypeName(AD_TYPE type) {
  for (const auto& [t, name] : kNames) {
    if (t == type) return name;
  }
  // Reached only by a value outside the enum, such as a cast number, since the table has a row for
  // each type.
  return "none";
}

std::optional<AD_TYPE> TypeFromName(std::string_view name) {
  for (const auto& [t, n] : kNames) {
    if (equalsIgnoringCase(n, name)) return t;
  }
  return std::nullopt;
}

}  // namespace glyph

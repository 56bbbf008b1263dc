/*
 * Decides whether a country may be served by looking its code up in two lists.
 */
#include "ads/mediation/country_rule.h"

#include <algorithm>

#include "ads/mediation/ascii_case.h"

namespace glyph {

bool CountryRule::allows(std::string_view country) const {
  auto listed = [country](const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(),
                       [country](const std::string& c) { return equalsIgnoringCase(c, country); });
  };
  // Checked first, so a code on both lists is refused.
  if (!country.empty() && listed(deny)) return false;
  if (!allow.empty()) return !country.empty() && listed(allow);
  return true;
}

}  // namespace glyph

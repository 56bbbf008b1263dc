// Which countries a scene may serve ads in: an allow list (empty: any) and a
// deny list, of two-letter codes in any letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct CountryRule {
  std::vector<std::string> allow;
  std::vector<std::string> deny;

  // An unknown (empty) country passes a deny list but no allow list.
  bool allows(std::string_view country) const;
};

}  // namespace glyph

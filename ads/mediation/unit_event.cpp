/*
 * Turns a unit's event into its fixed lower-case text; a value outside the enumeration matches no
 * case and comes back as "unknown".
 */
#include "ads/mediation/unit_event.h"

namespace glyph {

std::string_view toString(UnitEvent event) {
  switch (event) {
    case UnitEvent::Loaded:
      return "loaded";
    case UnitEvent::Error:
      return "error";
    case UnitEvent::LoadTimeOut:
      return "load time-out";
    case UnitEvent::Impression:
      return "impression";
    case UnitEvent::Click:
      return "click";
    case UnitEvent::Reward:
      return "reward";
    case UnitEvent::Close:
      return "close";
  }
  return "unknown";
}

}  // namespace glyph

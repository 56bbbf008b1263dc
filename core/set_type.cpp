/*
 * Turns a set type into its spelling, held in string literals that stay valid for the whole run; a
 * number matching no case falls past the switch to the empty view.
 */
#include "core/set_type.h"

namespace glyph {

std::string_view setTypeName(SetType type) {
  switch (type) {
    case SetType::Set_3_3:
      return "Set_3_3";
    case SetType::Set_3_3_3:
      return "Set_3_3_3";
    case SetType::Set_4_4:
      return "Set_4_4";
    case SetType::Set_4_4_4:
      return "Set_4_4_4";
    case SetType::Set_5_5:
      return "Set_5_5";
    case SetType::Set_5_5_5:
      return "Set_5_5_5";
    case SetType::Fill:
      return "Fill";
    case SetType::Memo:
      return "Memo";
  }
  return {};
}

}  // namespace glyph

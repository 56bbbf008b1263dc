// The shapes of a pair-linking tile field. A level names its field by the
// shape, and the field object under the fields node carries the
// enumerator's name.
#pragma once

#include <string_view>

namespace glyph {

// The numbers are stored in authored level data: keep them, gap included.
enum class SetType : int {
  Set_3_3 = 0,    // 2 columns of 3 tiles
  Set_3_3_3 = 1,  // 3 columns of 3 tiles
  Set_4_4 = 2,    // 2 columns of 4 tiles
  Set_4_4_4 = 3,  // 3 columns of 4 tiles
  Set_5_5 = 4,    // 2 columns of 5 tiles
  Set_5_5_5 = 5,  // 3 columns of 5 tiles
  Fill = 10,      // not a pair-linking shape
  Memo = 11,      // not a pair-linking shape
};

// The enumerator's name ("Set_4_4"), which is also the field object's name;
// empty for a value outside the enumeration.
std::string_view setTypeName(SetType type);

}  // namespace glyph

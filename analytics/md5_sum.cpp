#include "analytics/md5_sum.h"

#include <md5.h>

#include <cstdint>

namespace glyph {

std::string Md5Sum(std::string_view text) {
  // The small BSD digest library, which the graphics library's own
  // dependencies already bring into the process, rather than the big crypto
  // library: linked, that one is mapped and resolved before the first frame
  // and sets itself up on first use, for one digest.
  char hex[MD5_DIGEST_STRING_LENGTH];
  MD5Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), hex);
  return hex;
}

}  // namespace glyph

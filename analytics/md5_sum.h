// The MD5 digest (RFC 1321) as the attribution tracker checks it: lower-case
// hexadecimal of the text's bytes, always 32 characters. Used for request
// signatures, where MD5 is the tracker's choice, not a security measure.
#pragma once

#include <string>
#include <string_view>

namespace glyph {

std::string Md5Sum(std::string_view text);

}  // namespace glyph

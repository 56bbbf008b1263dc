// Escaping of URL query values for transport: every byte outside the
// unreserved set (letters, digits, "-", ".", "_", "~") becomes "%XX" with
// upper-case hex digits, so a space is "%20" and never "+". The receiver
// decodes back to exactly the bytes that were given.
#pragma once

#include <string>
#include <string_view>

namespace eng {

std::string percentEncode(std::string_view text);

}  // namespace eng

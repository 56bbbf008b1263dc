// Text from outside the game (a server's answer, a file's contents) made safe
// to write as one log line: control characters become visible escapes, so
// such text can neither start a line of its own nor steer a terminal.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// "\n", "\r" and "\t" as those two characters, every other control character
// (U+0000 to U+001F, U+007F, and U+0080 to U+009F written in UTF-8) as
// "\xHH" per byte. Everything else, other UTF-8 text and backslashes
// included, stays as it is.
std::string escapeControlCharacters(std::string_view text);

}  // namespace eng

// A check of JSON text for nesting deeper than a reader can walk. The JSON
// library parses without recursion, but merging, copying and printing a
// document recurse once per level, so a few hundred kilobytes of brackets
// in a player's file would overflow the stack. Run before parsing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// Deeper than any file of ours, shallow enough for every recursive walk.
inline constexpr int kDeepestJsonNesting = 256;

// The byte offset (from 0) of the bracket that opens one level too many, or
// nothing when the text stays within maxDepth. Brackets inside strings do
// not count; the text need not be valid JSON.
std::optional<std::size_t> findTooDeepNesting(std::string_view text, int maxDepth = kDeepestJsonNesting);

}  // namespace eng

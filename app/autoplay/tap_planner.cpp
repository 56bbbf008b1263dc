/*
 * Taps the first missing part that has an inside point; a mistake also needs such a part, and
 * becomes the right tap when nothingThere is empty.
 */
#include "app/autoplay/tap_planner.h"

#include <algorithm>

namespace glyph::autoplay {

std::optional<Move> planTap(const TapBoard& board, bool mistake) {
  const auto part = std::ranges::find_if(board.parts, [](const TapPart& p) { return p.missing && p.inside; });
  if (part == board.parts.end()) return std::nullopt;
  if (mistake && board.nothingThere) return Move::tap(*board.nothingThere);
  return Move::tap(*part->inside);
}

}  // namespace glyph::autoplay

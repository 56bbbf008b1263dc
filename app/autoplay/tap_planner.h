// The player's decision on the tap level: the picture shows which parts are
// still missing and where their outlines lie.
#pragma once

#include <optional>
#include <vector>

#include "app/autoplay/move.h"

namespace glyph::autoplay {

struct TapPart {
  bool missing = false;
  // A point inside the part's outline and no other missing part's; none
  // when the outline has no such point.
  std::optional<eng::Vec2> inside;
};

struct TapBoard {
  std::vector<TapPart> parts;
  // A point of the picture where no missing part lies: a tap there shows
  // nothing new.
  std::optional<eng::Vec2> nothingThere;
};

// Taps the first missing part that has a point of its own; a mistake taps
// where nothing is missing. None when no part is missing.
std::optional<Move> planTap(const TapBoard& board, bool mistake);

}  // namespace glyph::autoplay

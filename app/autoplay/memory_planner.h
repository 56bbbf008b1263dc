// The player's decisions on the memory board: covered cards show nothing, so
// the player remembers the picture of every card it has seen uncovered and
// turns known pairs first.
#pragma once

#include <optional>
#include <vector>

#include "app/autoplay/move.h"

namespace glyph::autoplay {

struct MemoryCard {
  eng::Vec2 centre;
  bool inPlay = true;  // not yet matched and removed
  bool faceUp = false;
  std::optional<int> seenId;  // the picture, if the player has seen it
};

struct MemoryBoard {
  std::vector<MemoryCard> cards;
};

// The next card to tap, or none while two cards lie face up (the board
// locks) or no card is left. With one card up: its remembered partner, else
// a card not seen yet. With none up: a card of a remembered pair, else a
// card not seen yet. A mistake taps another card than the known partner.
std::optional<Move> planMemory(const MemoryBoard& board, bool mistake);

}  // namespace glyph::autoplay

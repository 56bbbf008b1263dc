// The player's decisions on the boards where a picture is dragged onto the
// place it belongs: lower halves onto upper halves, colour pictures onto
// their shadows, the answer into the gap of a series, a picture into the
// area of its category. Pieces and targets that belong together show the
// same identity.
#pragma once

#include <optional>
#include <vector>

#include "app/autoplay/move.h"

namespace glyph::autoplay {

struct DropPiece {
  int id = 0;
  eng::Vec2 centre;
  bool movable = true;  // can be picked up now
};

struct DropTarget {
  int id = 0;
  eng::Vec2 centre;  // dropping the piece's centre here places it
  bool open = true;  // still waiting for its piece
};

struct DropBoard {
  std::vector<DropPiece> pieces;
  std::vector<DropTarget> targets;
};

// Drags a movable piece onto the first open target (in list order) that one
// of them belongs to. A mistake drops that piece on an open target it does
// not belong to or, where there is none, drops a piece that does not belong
// on the target; the right move when neither exists. None when no open
// target has a movable piece.
std::optional<Move> planDrop(const DropBoard& board, bool mistake);

}  // namespace glyph::autoplay

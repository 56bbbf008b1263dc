/*
 * Chooses one drag per call by matching ids between open targets and movable pieces. It keeps
 * nothing between calls, so the answer rests on the given board alone.
 */
#include "app/autoplay/drop_planner.h"

#include <algorithm>

namespace glyph::autoplay {

std::optional<Move> planDrop(const DropBoard& board, bool mistake) {
  for (const DropTarget& target : board.targets) {
    if (!target.open) continue;
    const auto piece =
        std::ranges::find_if(board.pieces, [&](const DropPiece& p) { return p.movable && p.id == target.id; });
    if (piece == board.pieces.end()) continue;
    // With piece 3 and open targets 3 and 5, the mistake drops 3 on 5; with target 3 alone, a
    // movable piece 7 goes there instead.
    if (mistake) {
      const auto wrongTarget =
          std::ranges::find_if(board.targets, [&](const DropTarget& t) { return t.open && t.id != piece->id; });
      if (wrongTarget != board.targets.end()) return Move::drag({piece->centre, wrongTarget->centre});
      const auto wrongPiece =
          std::ranges::find_if(board.pieces, [&](const DropPiece& p) { return p.movable && p.id != target.id; });
      if (wrongPiece != board.pieces.end()) return Move::drag({wrongPiece->centre, target.centre});
    }
    return Move::drag({piece->centre, target.centre});
  }
  return std::nullopt;
}

}  // namespace glyph::autoplay

/*
 * Copies what a BoardView shows into the small boards the planners work on, one function per way
 * of playing. Three of them only convert their input; readMemoryBoard also updates the caller's
 * CardMemory and fills its board from it.
 */
#include "app/autoplay/board_reader.h"

namespace glyph::autoplay {

LinkBoard readLinkBoard(const BoardView& view) {
  LinkBoard board;
  board.columns = view.columns;
  // Tiles keep the view's order, because the groups and the selected tile copied below are indices
  // into this list.
  for (const BoardPiece& piece : view.pieces)
    board.tiles.push_back({piece.column, piece.match.value_or(-1), piece.box});
  board.groups = view.links;
  board.selected = view.selected;
  return board;
}

DropBoard readDropBoard(const BoardView& view) {
  DropBoard board;
  for (const BoardPiece& piece : view.pieces) {
    const int match = piece.match.value_or(-1);
    if (piece.role == BoardPiece::Role::Target)
      board.targets.push_back({match, piece.touch, piece.shown && !piece.done});
    else if (piece.role == BoardPiece::Role::Piece)
      board.pieces.push_back({match, piece.touch, piece.shown && piece.touchable && !piece.done});
  }
  return board;
}

MemoryBoard readMemoryBoard(const BoardView& view, CardMemory& memory) {
  MemoryBoard board;
  for (std::size_t i = 0; i < view.pieces.size(); ++i) {
    const BoardPiece& card = view.pieces[i];
    const bool inPlay = !card.done;
    // Memory is keyed by the card's index in the view, so a picture is found again only while that
    // order holds.
    if (card.faceUp && inPlay && card.match) memory.seen(i, *card.match);
    board.cards.push_back({card.touch, inPlay, card.faceUp, memory.picture(i)});
  }
  return board;
}

TapBoard readTapBoard(const BoardView& view) {
  TapBoard board;
  // An untouchable part stays in the list without a point.
  for (const BoardPiece& part : view.pieces)
    board.parts.push_back({!part.done, part.touchable ? std::optional(part.touch) : std::nullopt});
  board.nothingThere = view.blank;
  return board;
}

}  // namespace glyph::autoplay

// What a player sees of a level's board, read from the scene as it stands:
// the pieces, where they are on screen, what each shows, and whether the
// board takes a move now. It is everything a player (or a tool that plays
// like one) decides on, and nothing of how the level keeps its rules, so a
// level whose model and screen disagree shows what the screen shows.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/vec.h"
#include "platform/shapes/bounds.h"

namespace glyph {

// How a move is made on the board.
enum class BoardPlay {
  None,  // the level offers no board to a player
  Link,  // join tiles across columns: drag from one to the next, or tap both
  Drop,  // drag a piece onto the target it belongs to
  Flip,  // turn two cards; a matching pair leaves the board
  Tap,   // tap where a missing part belongs
};

struct BoardPiece {
  enum class Role {
    Tile,    // a linking tile
    Piece,   // something to be dragged
    Target,  // where a dragged piece belongs
    Card,    // a memory card
    Part,    // a part of a picture, found by a tap
  };

  Role role = Role::Tile;
  // Pieces that belong together show the same match; none while the player
  // cannot see it (a covered card).
  std::optional<int> match;
  int column = 0;     // a linking tile's column
  eng::Bounds box;    // where it is drawn, in world units
  eng::Vec2 touch;    // where a touch finds it
  bool shown = true;  // on screen at all
  bool touchable = true;
  bool done = false;    // placed, filled, matched or found: it needs no more moves
  bool faceUp = false;  // a card whose picture shows
  bool moving = false;  // still on its way somewhere
};

struct BoardView {
  // The level's kind, as reports name it ("pair-linking", "half", ...); empty
  // for a level that offers no view.
  std::string_view kind;
  BoardPlay play = BoardPlay::None;
  int columns = 0;  // of a linking board
  std::vector<BoardPiece> pieces;
  // Piece indices joined by lines, in the order the board keeps them; a
  // tile counts in the first group that holds it.
  std::vector<std::vector<int>> links;
  std::optional<int> selected;     // the tile waiting for a linking tap
  std::optional<eng::Vec2> blank;  // a point of the board where a touch finds nothing
  // Something is still moving, or the board is solved: a move now may be
  // lost or land on a board about to change.
  bool busy = false;
  int done = 0;  // of total: how much of the board is solved
  int total = 0;

  float solvedShare() const { return total <= 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total); }
};

}  // namespace glyph

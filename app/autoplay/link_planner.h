// The player's decisions on a pair-linking board, over plain data: which
// tiles to join next and whether to drag the line or tap the two tiles.
// Pictures that belong together show the same identity; the board also shows
// the lines already drawn (as groups) and the one tile that is highlighted
// while it waits for a linking tap.
#pragma once

#include <optional>
#include <vector>

#include "app/autoplay/move.h"
#include "platform/shapes/bounds.h"

namespace glyph::autoplay {

struct LinkTile {
  int column = 0;
  int correctId = 0;
  eng::Bounds box;  // where a touch finds the tile
};

struct LinkBoard {
  int columns = 2;
  std::vector<LinkTile> tiles;
  // Tile indices joined by lines, in the order the board keeps them; a tile
  // counts in the first group that holds it.
  std::vector<std::vector<int>> groups;
  // The tile waiting for a linking tap.
  std::optional<int> selected;
};

struct LinkChoice {
  bool mistake = false;     // join a tile to one it does not belong with, if the board allows
  bool preferTaps = false;  // two taps even where a drag could draw the line
};

// The next press on the board, or none when every tile is joined.
//
// Groups are built one at a time: an unfinished chain of three columns is
// continued through its middle tile (which a press never breaks), otherwise
// the first free tile of column 0 is joined to its partner in column 1. A
// drag is used only where its straight line crosses no tile it could link
// to on the way; a tile already waiting for a tap is used or, if it would
// link wrongly, first replaced by pressing a tile it cannot link to.
std::optional<Move> planLink(const LinkBoard& board, LinkChoice choice);

// Whether tile a may be joined to tile b, as the board's rules decide.
bool canLink(const LinkBoard& board, int a, int b);

}  // namespace glyph::autoplay

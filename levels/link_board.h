// The rules of the pair-linking board, over plain data: which tiles may be
// joined, how joins and breaks change the groups, and when the board is full
// and right. The level applies the highlights and lines that go with them;
// tests call these with tiles that need no world.
//
// A group is a list of tiles joined by lines, kept sorted by column. The
// group of a tile is always the first group, in list order, that holds it: a
// tile can end up in two groups, and the first one is the one that counts.
#pragma once

#include <vector>

#include "core/tile_desp.h"

namespace glyph {

using TileGroup = std::vector<TileDesp*>;
using LinkedPairs = std::vector<TileGroup>;

namespace link_board {

// The first group holding tile, or null (also for a null tile).
TileGroup* groupOf(LinkedPairs& pairs, const TileDesp* tile);
const TileGroup* groupOf(const LinkedPairs& pairs, const TileDesp* tile);
bool inAnyGroup(const LinkedPairs& pairs, const TileDesp* tile);

// Whether a may be joined to b. pairChildCount is the number of columns: with
// two, any tiles of different columns may be joined; with three, only
// neighbouring columns, and not when b's chain already holds a tile of a's
// column.
bool canLink(const LinkedPairs& pairs, int pairChildCount, const TileDesp& a, const TileDesp& b);

// The groups' side of joining a and b: the first group holding either takes
// the other, or the two start a group of their own at the end of the list.
void join(LinkedPairs& pairs, TileDesp& a, TileDesp& b);

// Undoes the links of t and answers the tiles that leave a group (their
// highlight and the line at their place go too), in group order. Two
// columns: t's whole pair goes. Three columns: an outer tile leaves alone;
// the middle tile takes its whole chain when it is complete and nothing when
// it is not, so an unfinished chain can be continued from its middle.
std::vector<TileDesp*> breakLink(LinkedPairs& pairs, int pairChildCount, const TileDesp& t);

// Whether a's links must be broken before a is joined to b: a sits in a pair
// that already reaches b's column, or in a chain of three.
bool linkBreakOrigin(const LinkedPairs& pairs, const TileDesp& a, const TileDesp& b);

// The tile of column colum in t's group, or null.
TileDesp* memberOfColumn(const LinkedPairs& pairs, const TileDesp& t, int colum);

// t's group holds exactly / at least pairChildCount tiles; false for a tile
// without a group and for none.
bool childrenAllLinked(const LinkedPairs& pairs, int pairChildCount, const TileDesp* t);
bool hasLinked(const LinkedPairs& pairs, int pairChildCount, const TileDesp* t);

// At least pairsCount groups, and every group with at least pairChild tiles.
bool allLinked(const LinkedPairs& pairs, int pairChild, int pairsCount);
// Every group complete, and every tile of a group belonging with its first.
bool checkSuccess(const LinkedPairs& pairs, int pairChild);

// A link judged wrong: the line between these two tiles turns red.
struct WrongLink {
  const TileDesp* tile;
  const TileDesp* reference;
  friend bool operator==(const WrongLink&, const WrongLink&) = default;
};
// Walks each group from its first tile as the reference: a tile that does not
// belong with the reference makes a wrong link to it and becomes the
// reference. Only a link that was drawn between the two can show, so a chain
// whose third tile is wrong while the first two match shows none.
std::vector<WrongLink> wrongLinks(const LinkedPairs& pairs);

}  // namespace link_board
}  // namespace glyph

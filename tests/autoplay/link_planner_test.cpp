/*
 * Checks how the next press on a pair-linking board is chosen, and which tiles may be joined at
 * all. Small boards of two and three columns are built by hand, then varied by setting joined
 * groups, a waiting tile or a moved box. The planner's answer is compared as a whole Move, so the
 * kind of press and its points both count. Tiles are named by their index in the board's list, in
 * groups and in the waiting selection alike.
 */
#include "app/autoplay/link_planner.h"

#include <gtest/gtest.h>

namespace glyph::autoplay {
namespace {

// Tiles one unit square, columns 3 units apart, rows 2 units apart; tile i
// of column c stands at (3c, -2i).
LinkTile tile(int column, int row, int id) {
  const eng::Vec2 centre{3.0f * static_cast<float>(column), -2.0f * static_cast<float>(row)};
  return {column, id, eng::Bounds::fromCenterSize(centre, {1, 1})};
}
eng::Vec2 centre(const LinkBoard& b, int t) { return b.tiles[static_cast<std::size_t>(t)].box.center(); }

// Two columns of three: column 0 holds ids 0 1 2 (tiles 0..2), column 1
// holds ids 2 0 1 (tiles 3..5), so tile 0's partner is tile 4.
LinkBoard twoColumns() {
  LinkBoard b;
  b.columns = 2;
  b.tiles = {tile(0, 0, 0), tile(0, 1, 1), tile(0, 2, 2), tile(1, 0, 2), tile(1, 1, 0), tile(1, 2, 1)};
  return b;
}

// Three columns of two: ids 0 1 in column 0 (tiles 0, 1), 1 0 in column 1
// (tiles 2, 3), 0 1 in column 2 (tiles 4, 5).
LinkBoard threeColumns() {
  LinkBoard b;
  b.columns = 3;
  b.tiles = {tile(0, 0, 0), tile(0, 1, 1), tile(1, 0, 1), tile(1, 1, 0), tile(2, 0, 0), tile(2, 1, 1)};
  return b;
}

// The first flag of choice asks for a mistake, the second for a tap instead of a drag. A waiting
// tile leads to a tap even when the second flag is not set.
struct LinkCase {
  const char* name;
  LinkBoard board;
  LinkChoice choice;
  std::optional<Move> expected;
};

std::vector<LinkCase> cases() {
  std::vector<LinkCase> list;
  const LinkBoard two = twoColumns();
  list.push_back({"a fresh pair is dragged from column 0 to its partner", two, {},
                  Move::drag({centre(two, 0), centre(two, 4)})});
  list.push_back({"or started with a tap", two, {false, true}, Move::tap(centre(two, 0))});

  LinkBoard waiting = two;
  waiting.selected = 0;
  list.push_back({"a waiting tile is joined by tapping its partner", waiting, {false, true}, Move::tap(centre(two, 4))});
  waiting.selected = 4;
  list.push_back({"a waiting partner is joined by tapping the first tile", waiting, {}, Move::tap(centre(two, 0))});
  // Tile 5 has id 1 and tile 0 needs id 0. Tapping tile 4, in the same column as 5, moves the
  // selection there without making a link.
  waiting.selected = 5;
  list.push_back({"a waiting tile that would link wrongly is replaced by its own column's tile", waiting, {},
                  Move::tap(centre(two, 4))});

  // Tile 3 holds id 2, so joining it to tile 0 is wrong, yet the two columns are neighbours and
  // the board would accept the stroke.
  list.push_back({"a mistake joins a tile that does not belong", two, {true, false},
                  Move::drag({centre(two, 0), centre(two, 3)})});

  LinkBoard linked = two;
  // Tiles 0 and 4 are taken, so the next pair is the one with id 1, tiles 1 and 5.
  linked.groups = {{0, 4}};
  list.push_back({"joined tiles are passed over", linked, {}, Move::drag({centre(two, 1), centre(two, 5)})});
  linked.groups = {{0, 4}, {1, 5}, {2, 3}};
  list.push_back({"a full board has nothing left", linked, {}, std::nullopt});

  LinkBoard blocked = two;
  // Tile 3 (id 2) sits on the straight line from tile 0 to tile 4.
  blocked.tiles[3].box = eng::Bounds::fromCenterSize({1.5f, -1.0f}, {1, 1});
  list.push_back({"a drag that would cross a linkable tile becomes taps", blocked, {}, Move::tap(centre(blocked, 0))});

  const LinkBoard three = threeColumns();
  // The stroke goes through the centres of tiles 0, 3 and 4, which share id 0, one column after
  // another.
  list.push_back({"a new chain of three is drawn in one stroke", three, {},
                  Move::drag({centre(three, 0), centre(three, 3), centre(three, 4)})});
  LinkBoard chain = three;
  // Tile 4 has to be reached from tile 3, because tile 0 is two columns away from it.
  chain.groups = {{0, 3}};
  list.push_back({"an unfinished chain goes on from its middle tile", chain, {},
                  Move::drag({centre(three, 3), centre(three, 4)})});
  // Now the column 0 end is missing. Tile 3 is already waiting, so one tap on tile 0 completes the
  // chain.
  chain.groups = {{3, 4}};
  chain.selected = 3;
  list.push_back({"also towards column 0, from the waiting middle tile", chain, {false, true},
                  Move::tap(centre(three, 0))});
  return list;
}

TEST(LinkPlanner, PlansTheNextPressFromWhatTheBoardShows) {
  for (const LinkCase& c : cases()) EXPECT_EQ(planLink(c.board, c.choice), c.expected) << c.name;
}

// These rules look at columns and groups, not at ids: tiles 1 and 4 of the two-column board may be
// joined although their ids are 1 and 0. That is what makes wrong links possible.
TEST(LinkPlanner, FollowsTheBoardsLinkingRules) {
  LinkBoard three = threeColumns();
  EXPECT_FALSE(canLink(three, 0, 1)) << "same column";
  EXPECT_FALSE(canLink(three, 0, 4)) << "columns 0 and 2 are not neighbours";
  EXPECT_TRUE(canLink(three, 4, 3));
  three.groups = {{0, 3}};
  EXPECT_FALSE(canLink(three, 1, 3)) << "the chain already holds a tile of column 0";
  // Tile 3 is already in a chain, but that chain has no tile of column 2 yet. The tile of the
  // higher column may be named first.
  EXPECT_TRUE(canLink(three, 4, 3));
  LinkBoard two = twoColumns();
  two.groups = {{0, 4}};
  EXPECT_TRUE(canLink(two, 1, 4)) << "two columns: any tiles of different columns";
}

}  // namespace
}  // namespace glyph::autoplay

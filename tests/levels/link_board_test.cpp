// The linking rules on plain tiles, with no world: which joins are allowed,
// what a break takes away, and how a full board is judged.
#include "levels/link_board.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace glyph {
namespace {

using namespace link_board;

// A board of three columns of three tiles; tile(c, id) is column c's
// picture id.
class LinkBoardTest : public ::testing::Test {
 protected:
  // Tile (c, id) lies at index c * 3 + id, so (2, 1) is at index 7. Only the column and the
  // picture id are set, the two values these cases vary.
  LinkBoardTest() {
    for (int c = 0; c < 3; ++c)
      for (int id = 0; id < 3; ++id) {
        tiles[static_cast<std::size_t>(c * 3 + id)].colum = c;
        tiles[static_cast<std::size_t>(c * 3 + id)].CorrectId = id;
      }
  }
  TileDesp& tile(int c, int id) { return tiles[static_cast<std::size_t>(c * 3 + id)]; }
  // Groups written as "c.id" lists: {"0.1", "1.1"}.
  LinkedPairs groups(std::initializer_list<std::initializer_list<const char*>> written) {
    // Reads just the characters at 0 and 2, so columns and ids must be single digits from 0 to 2:
    // "2.1" is column 2, picture 1. The groups hold pointers into the fixture's own tiles, so
    // equal text gives equal groups and results can be compared with ==. The written order is
    // kept, so expected groups must be written in column order.
    LinkedPairs pairs;
    for (auto g : written) {
      TileGroup group;
      for (const char* t : g) group.push_back(&tile(t[0] - '0', t[2] - '0'));
      pairs.push_back(group);
    }
    return pairs;
  }

  std::array<TileDesp, 9> tiles;
};

TEST_F(LinkBoardTest, CanLinkFollowsTheColumnsAndTheChainOfTheTargetTile) {
  struct Case {
    const char* name;
    int columns;
    LinkedPairs pairs;
    TileDesp* a;
    TileDesp* b;
    bool expected;
  };
  // The first tile is where the link starts, the second its target. With two columns only the
  // columns matter, and a tile already paired may be linked again. With three, the tiles must be
  // neighbours and the target's chain must not yet hold the starting column. The last two cases
  // swap the tiles: 1.1 has column 0 in its chain and refuses 0.0, but 0.0 has no chain and
  // accepts 1.1.
  const std::vector<Case> cases{
      {"same column", 2, {}, &tile(0, 0), &tile(0, 1), false},
      {"two columns, free tiles", 2, {}, &tile(0, 0), &tile(1, 2), true},
      {"two columns, target already paired", 2, groups({{"0.1", "1.2"}}), &tile(0, 0), &tile(1, 2), true},
      {"three columns, outer to outer", 3, {}, &tile(0, 0), &tile(2, 0), false},
      {"three columns, neighbours", 3, {}, &tile(2, 0), &tile(1, 0), true},
      {"target's chain lacks the column", 3, groups({{"0.1", "1.1"}}), &tile(2, 0), &tile(1, 1), true},
      {"target's chain holds the column", 3, groups({{"0.1", "1.1"}}), &tile(0, 0), &tile(1, 1), false},
      {"only the target's chain counts", 3, groups({{"0.1", "1.1"}}), &tile(1, 1), &tile(0, 0), true},
  };
  for (const Case& c : cases) EXPECT_EQ(canLink(c.pairs, c.columns, *c.a, *c.b), c.expected) << c.name;
}

TEST_F(LinkBoardTest, JoinExtendsTheFirstGroupOfEitherTileAndKeepsItInColumnOrder) {
  LinkedPairs pairs;
  // Given with column 1 first, yet the group has to begin with the tile of column 0.
  join(pairs, tile(1, 0), tile(0, 2));
  // Tile 1.0 is already grouped, so 2.1 is added to its group and no second one is made.
  join(pairs, tile(2, 1), tile(1, 0));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0], (TileGroup{&tile(0, 2), &tile(1, 0), &tile(2, 1)}));
  // Neither tile belongs to a group yet, so this join opens a new one.
  join(pairs, tile(0, 0), tile(1, 1));
  EXPECT_EQ(pairs.size(), 2u);
}

TEST_F(LinkBoardTest, BreakLinkTakesWhatTheTileHolds) {
  struct Case {
    const char* name;
    int columns;
    LinkedPairs pairs;
    TileDesp* pressed;
    std::vector<TileDesp*> leaving;
    LinkedPairs after;
  };
  // With two columns a press releases the whole pair. With three, an outer tile leaves alone and
  // may leave a group of one behind, while the middle tile dissolves a complete chain but takes
  // nothing from an incomplete one. An empty result therefore means that the groups are unchanged.
  const std::vector<Case> cases{
      {"a pair goes whole",
       2,
       groups({{"0.0", "1.1"}, {"0.1", "1.0"}}),
       &tile(1, 1),
       {&tile(0, 0), &tile(1, 1)},
       groups({{"0.1", "1.0"}})},
      {"an outer tile leaves alone",
       3,
       groups({{"0.0", "1.0", "2.0"}}),
       &tile(2, 0),
       {&tile(2, 0)},
       groups({{"0.0", "1.0"}})},
      {"a chain may shrink to its middle", 3, groups({{"1.0", "2.0"}}), &tile(2, 0), {&tile(2, 0)}, groups({{"1.0"}})},
      {"the middle takes a complete chain",
       3,
       groups({{"0.0", "1.0", "2.0"}}),
       &tile(1, 0),
       {&tile(0, 0), &tile(1, 0), &tile(2, 0)},
       {}},
      {"the middle keeps an incomplete chain", 3, groups({{"0.0", "1.0"}}), &tile(1, 0), {}, groups({{"0.0", "1.0"}})},
      {"a tile without a group", 3, groups({{"0.0", "1.0"}}), &tile(2, 2), {}, groups({{"0.0", "1.0"}})},
  };
  // Each case is copied because breakLink edits the groups it is given; what it returns and what
  // it leaves behind are checked separately.
  for (Case c : cases) {
    EXPECT_EQ(breakLink(c.pairs, c.columns, *c.pressed), c.leaving) << c.name;
    EXPECT_EQ(c.pairs, c.after) << c.name;
  }
}

TEST_F(LinkBoardTest, LinkBreakOriginLooksAtTheFirstPairOrChainOfTheTile) {
  struct Case {
    const char* name;
    LinkedPairs pairs;
    TileDesp* a;
    TileDesp* b;
    bool expected;
  };
  // The first group of tile a with at least two members decides, by whether it has a tile in b's
  // column; b itself need not belong to it. For {0.1, 1.0}, asking about 0.0 gives true, since
  // column 0 is present, and asking about 2.0 gives false.
  const std::vector<Case> cases{
      {"no group", {}, &tile(1, 0), &tile(0, 0), false},
      {"pair reaching b's column", groups({{"0.1", "1.0"}}), &tile(1, 0), &tile(0, 0), true},
      {"pair not reaching b's column", groups({{"0.1", "1.0"}}), &tile(1, 0), &tile(2, 0), false},
      {"chain of three", groups({{"0.1", "1.0", "2.2"}}), &tile(1, 0), &tile(0, 0), true},
      {"a lone tile is passed over", groups({{"1.0"}, {"1.0", "2.1"}}), &tile(1, 0), &tile(2, 0), true},
  };
  for (const Case& c : cases) EXPECT_EQ(linkBreakOrigin(c.pairs, *c.a, *c.b), c.expected) << c.name;
}

TEST_F(LinkBoardTest, TheBoardIsFullWithEnoughCompleteGroupsAndRightWhenEveryGroupMatches) {
  const LinkedPairs right = groups({{"0.0", "1.0", "2.0"}, {"0.1", "1.1", "2.1"}, {"0.2", "1.2", "2.2"}});
  EXPECT_TRUE(allLinked(right, 3, 3));
  EXPECT_TRUE(checkSuccess(right, 3));
  EXPECT_TRUE(childrenAllLinked(right, 3, &tile(1, 1)));

  // The third chain has two of its three tiles. That alone keeps the board from being full, and
  // its tile 0.2 does not count as linked. A null tile is accepted and is not linked either.
  const LinkedPairs short1 = groups({{"0.0", "1.0", "2.0"}, {"0.1", "1.1", "2.1"}, {"0.2", "1.2"}});
  EXPECT_FALSE(allLinked(short1, 3, 3));
  EXPECT_FALSE(checkSuccess(short1, 3));
  EXPECT_FALSE(hasLinked(short1, 3, &tile(0, 2)));
  EXPECT_FALSE(hasLinked(short1, 3, nullptr));
  // Complete chains are not enough by themselves: two of them do not fill a board that needs
  // three.
  EXPECT_FALSE(allLinked(groups({{"0.0", "1.0", "2.0"}, {"0.1", "1.1", "2.1"}}), 3, 3));

  // The first two chains have swapped their tiles in the last column, so the board is full but
  // wrong.
  const LinkedPairs wrong = groups({{"0.0", "1.0", "2.1"}, {"0.1", "1.1", "2.0"}, {"0.2", "1.2", "2.2"}});
  EXPECT_TRUE(allLinked(wrong, 3, 3));
  EXPECT_FALSE(checkSuccess(wrong, 3));
}

TEST_F(LinkBoardTest, WrongLinksMoveTheReferenceOnlyAtAWrongTile) {
  const LinkedPairs pairs = groups({
      {"0.0", "1.0", "2.1"},  // third wrong: measured against the first, which it was never drawn to
      {"0.1", "1.2", "2.2"},  // second wrong: it becomes the reference, the third matches it
      {"0.2", "1.1", "2.0"},  // all different: each against the one before
      {"0.0", "1.0"},         // right
  });
  // Each entry names the wrong tile first and then the tile it was measured against. In the third
  // group, 1.1 fails against 0.2 and becomes the reference, so 2.0 is reported against 1.1. The
  // last group matches and adds nothing.
  EXPECT_EQ(wrongLinks(pairs), (std::vector<WrongLink>{{&tile(2, 1), &tile(0, 0)},
                                                       {&tile(1, 2), &tile(0, 1)},
                                                       {&tile(1, 1), &tile(0, 2)},
                                                       {&tile(2, 0), &tile(1, 1)}}));
}

}  // namespace
}  // namespace glyph

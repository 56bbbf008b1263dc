/*
 * Checks three planners that turn a plain description of a board into the next pointer move,
 * without an engine or a game scene. Each test builds a board by hand, calls the planner with a
 * flag that asks for a right or a wrong move, and compares the whole Move. An empty result means
 * there is nothing to do now, as when a board is locked, closed or complete.
 */
#include <gtest/gtest.h>

#include "app/autoplay/drop_planner.h"
#include "app/autoplay/memory_planner.h"
#include "app/autoplay/tap_planner.h"

namespace glyph::autoplay {
namespace {

constexpr eng::Vec2 at(float x, float y) { return {x, y}; }

TEST(DropPlanner, DragsAPieceOntoTheFirstOpenTargetItBelongsTo) {
  // Pieces come first, then targets, each with an id, a point and a flag that is false for a piece
  // that cannot move or a target that is closed. Target 1 is the first open one, so piece 1 goes
  // from (0, -3) to (2, 3).
  const DropBoard board{{{1, at(0, -3)}, {0, at(2, -3)}, {2, at(4, -3), false}},
                        {{0, at(0, 3), false}, {1, at(2, 3)}, {2, at(4, 3)}}};
  EXPECT_EQ(planDrop(board, false), Move::drag({at(0, -3), at(2, 3)}))
      << "target 0 is closed and target 2's piece cannot move";
  EXPECT_EQ(planDrop(board, true), Move::drag({at(0, -3), at(4, 3)})) << "the piece onto a target it does not fit";
}

TEST(DropPlanner, WithASingleTargetAMistakeBringsTheWrongPiece) {
  const DropBoard gap{{{0, at(-2, -4)}, {1, at(0, -4)}}, {{1, at(3, 1)}}};
  EXPECT_EQ(planDrop(gap, false), Move::drag({at(0, -4), at(3, 1)}));
  EXPECT_EQ(planDrop(gap, true), Move::drag({at(-2, -4), at(3, 1)}));
  const DropBoard busy{{{1, at(0, -4)}}, {{1, at(3, 1), false}}};
  EXPECT_EQ(planDrop(busy, false), std::nullopt) << "nothing to do while the target is closed";
  // Asked for a mistake but left with only the fitting piece, the planner makes the right move
  // instead of none.
  const DropBoard lone{{{1, at(0, -4)}}, {{1, at(3, 1)}}};
  EXPECT_EQ(planDrop(lone, true), Move::drag({at(0, -4), at(3, 1)})) << "no wrong move exists";
}

// The cards lie on the line y = 0, so x alone tells which card a tap meant. An empty seen value is
// a card whose face is not known yet.
MemoryCard card(float x, std::optional<int> seen = std::nullopt, bool faceUp = false, bool inPlay = true) {
  return {at(x, 0), inPlay, faceUp, seen};
}

TEST(MemoryPlanner, TurnsRememberedPairsFirstAndExploresOtherwise) {
  struct Case {
    const char* name;
    MemoryBoard board;
    bool mistake;
    std::optional<Move> expected;
  };
  // With card 1 up and its partner known at 3, the mistake goes to card 2, which is unseen, and
  // not to card 0, which is known to be different.
  const Case list[] = {
      {"nothing seen: the first card", {{card(0), card(1), card(2)}}, false, Move::tap(at(0, 0))},
      {"a remembered pair", {{card(0, 1), card(1, 2), card(2, 1)}}, false, Move::tap(at(0, 0))},
      {"one up: its remembered partner", {{card(0, 2), card(1, 1, true), card(2), card(3, 1)}}, false,
       Move::tap(at(3, 0))},
      {"one up, partner unknown: a card not seen yet", {{card(0, 2), card(1, 1, true), card(2)}}, false,
       Move::tap(at(2, 0))},
      {"one up, a mistake: not the partner", {{card(0, 2), card(1, 1, true), card(2), card(3, 1)}}, true,
       Move::tap(at(2, 0))},
      {"two up: the board is locked", {{card(0, 1, true), card(1, 2, true), card(2)}}, false, std::nullopt},
      {"removed cards are passed over", {{card(0, 1, false, false), card(1, 1, false, false), card(2)}}, false,
       Move::tap(at(2, 0))},
  };
  for (const Case& c : list) EXPECT_EQ(planMemory(c.board, c.mistake), c.expected) << c.name;
}

TEST(TapPlanner, TapsTheFirstMissingPartOrNothingOnAMistake) {
  // Each part says whether it is missing and where to tap for it; the last point is the one tapped
  // for a mistake. Part 1 is missing but has no point, so part 2 at (2, 1) is taken, ahead of part
  // 3.
  const TapBoard board{{{false, at(0, 0)}, {true, std::nullopt}, {true, at(2, 1)}, {true, at(3, 1)}}, at(0, 0)};
  EXPECT_EQ(planTap(board, false), Move::tap(at(2, 1))) << "a part without a point of its own is passed over";
  EXPECT_EQ(planTap(board, true), Move::tap(at(0, 0)));
  const TapBoard done{{{false, at(0, 0)}}, at(0, 0)};
  EXPECT_EQ(planTap(done, false), std::nullopt);
}

}  // namespace
}  // namespace glyph::autoplay

// What the levels show a player of their boards: read from the scene as it
// is drawn, busy while anything still moves, and no more than the screen
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "levels/draw_level.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/tile_parts.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

using Role = BoardPiece::Role;

class BoardViewTest : public SpecialLevelTest {
 protected:
  // Copies the pieces out, so the result stays valid after the view passed in has been replaced.
  static std::vector<BoardPiece> piecesOf(const BoardView& view, Role role) {
    std::vector<BoardPiece> out;
    std::ranges::copy_if(view.pieces, std::back_inserter(out), [&](const BoardPiece& p) { return p.role == role; });
    return out;
  }
  // A view gives its touch points in board x and y, while the pointer helpers take a Vec3; the
  // board lies at z 0.
  static eng::Vec3 world(eng::Vec2 p) { return {p.x, p.y, 0}; }
};

TEST_F(BoardViewTest, TheHalfBoardShowsWhereTheHalvesAreDrawnAndIsBusyWhileOneFliesBack) {
  auto& level = begin<HalfLevel>("Scenes/levels/special/half_01");
  BoardView view = level.board();
  EXPECT_EQ(view.kind, "half");
  EXPECT_EQ(view.play, BoardPlay::Drop);
  ASSERT_EQ(piecesOf(view, Role::Target).size(), 3u);
  ASSERT_EQ(piecesOf(view, Role::Piece).size(), 3u);
  EXPECT_FALSE(view.busy);
  EXPECT_EQ(view.total, 3);

  // Moved on screen behind the level's back, the half is seen where it now is.
  TileDesp* half = level.lowerHalves()[0];
  const eng::Vec3 home = at(half);
  half->object().setWorldPosition(home + eng::Vec3{0.5f, 0.25f, 0});
  // Piece 3 answers to lowerHalves()[0] because the view lists the three targets first and the
  // pieces after them. board() is called afresh here, since the earlier view is a snapshot from
  // before the move.
  EXPECT_NEAR(distance(level.board().pieces[3].touch, boxOf(*half)->center()), 0.0f, kEps);
  half->object().setWorldPosition(home);

  // A wrong drop: busy until the half is home again.
  const int wrong = (half->CorrectId + 1) % 3;
  // The next id round the three is another picture's: 0 gives 1, and 2 wraps to 0. The half flies
  // home after the miss, so home stays good as the starting point of the second drag.
  drag(home, at(level.upperHalves()[static_cast<std::size_t>(wrong)]));
  EXPECT_TRUE(level.board().busy);
  run(HalfLevel::kReturnSeconds + kStep);
  EXPECT_FALSE(level.board().busy);

  // A right drop: its picture waits for no half any more.
  drag(home, at(level.upperHalves()[static_cast<std::size_t>(half->CorrectId)]));
  run(HalfLevel::kJoinSeconds + kStep);
  view = level.board();
  // Targets stand in the view by picture id, so CorrectId picks the target this half was joined
  // to, and done on it means filled.
  EXPECT_TRUE(view.pieces[static_cast<std::size_t>(half->CorrectId)].done);
  EXPECT_EQ(view.done, 1);
}

TEST_F(BoardViewTest, AMemoryCardShowsItsPictureOnlyFaceUpAndTheBoardIsBusyWhileAPairIsOnShow) {
  auto& level = begin<MemoLevel>("Scenes/levels/special/memo_01");
  BoardView view = level.board();
  EXPECT_EQ(view.play, BoardPlay::Flip);
  ASSERT_EQ(view.pieces.size(), level.cards().size());
  for (const BoardPiece& card : view.pieces) {
    EXPECT_FALSE(card.faceUp);
    EXPECT_FALSE(card.match.has_value()) << "a covered card shows nothing";
  }
  const TileDesp* first = level.cards()[0];
  tap(at(first));
  view = level.board();
  EXPECT_TRUE(view.pieces[0].faceUp);
  EXPECT_EQ(view.pieces[0].match, first->CorrectId);
  EXPECT_FALSE(view.busy);

  // The first card that is not the one shown, whatever its picture, so busy has to hold for a pair
  // and for a mismatch alike.
  const auto other = std::ranges::find_if(level.cards(), [&](const TileDesp* t) { return t != first; });
  tap(at(*other));
  EXPECT_TRUE(level.board().busy) << "two cards on show take no third";
  run(MemoLevel::kRevealSeconds + kStep);
  EXPECT_FALSE(level.board().busy);
}

TEST_F(BoardViewTest, ATapOnAMissingPartsTouchPointFindsItAndTheBlankPointFindsNothing) {
  auto& level = begin<DrawLevel>("Scenes/levels/draw/draw_01");
  BoardView view = level.board();
  EXPECT_EQ(view.play, BoardPlay::Tap);
  ASSERT_TRUE(view.blank.has_value());
  const int found = view.done;
  tap(world(*view.blank));
  EXPECT_EQ(level.board().done, found) << "nothing is missing there";

  const auto missing = std::ranges::find_if(view.pieces, [](const BoardPiece& p) { return !p.done; });
  ASSERT_NE(missing, view.pieces.end());
  ASSERT_TRUE(missing->touchable);
  // The index is taken while the iterator still points into the current view. Assigning a new view
  // below may leave the iterator dangling, so it is not used after that.
  const auto part = static_cast<std::size_t>(missing - view.pieces.begin());
  tap(world(missing->touch));
  view = level.board();
  EXPECT_TRUE(view.pieces[part].done);
  EXPECT_TRUE(view.busy) << "the found part still bounces";
}

}  // namespace
}  // namespace glyph::testing

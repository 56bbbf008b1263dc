/*
 * Plays the card-matching level through taps at tile positions and simulated time, then checks the
 * cards' state, the score, the tutorial flag and the finger. A first tap uncovers a card and a
 * second one starts a wait of kRevealSeconds, after which the two are covered again or leave play.
 * Taps on other cards are ignored until then, so the tests run the clock past the wait before the
 * next guess. Starting a level again deals a new board on the same tiles.
 */
#include "levels/memo_level.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/field_controller.h"
#include "core/game_constant.h"
#include "levels/tile_parts.h"
#include "platform/gfx/sprite_view.h"
#include "platform/shapes/shape.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

// Picks cards by picture and not by place, since the deal decides which tile carries which
// picture.
class MemoLevelTest : public SpecialLevelTest {
 protected:
  MemoLevel& startLevel(std::string_view path = "Scenes/levels/special/memo_01") { return begin<MemoLevel>(path); }
  // Reads the drawing order of the picture, so a card counts as open exactly when its picture has
  // the uncovered order.
  static bool open(const TileDesp* t) { return pictureOf(*t)->order == MemoLevel::kUncoveredOrder; }
  static int openCount(const MemoLevel& level) {
    int n = 0;
    // Cards out of play are left out whatever their drawing order, so a found pair does not add to
    // the count.
    for (const TileDesp* t : level.cards()) n += open(t) && MemoLevel::inPlay(*t) ? 1 : 0;
    return n;
  }
  // A card in play other than `not`, with the given picture (or any other picture).
  static TileDesp* card(const MemoLevel& level, int id, const TileDesp* other = nullptr, bool same = true) {
    // The first match in list order wins. With same false the comparison turns round: id 0 then
    // gives the first card whose picture is not 0.
    for (TileDesp* t : level.cards())
      if (t != other && MemoLevel::inPlay(*t) && (t->CorrectId == id) == same) return t;
    return nullptr;
  }
  // Needs two cards of the picture in play and no other card turned. The extra step after the wait
  // makes sure the pair has left play and taps are accepted again on return.
  void findPair(MemoLevel& level, int id) {
    TileDesp* a = card(level, id);
    TileDesp* b = card(level, id, a);
    tap(at(a));
    tap(at(b));
    run(MemoLevel::kRevealSeconds + kStep);
  }
};

TEST_F(MemoLevelTest, EachRunDealsTheThreePicturesEvenlyInANewOrder) {
  for (const auto& [path, cards] :
       std::vector<std::pair<const char*, std::size_t>>{{"Scenes/levels/special/memo_01", 6},
                                                        {"Scenes/levels/special/memo_02", 12},
                                                        {"Scenes/levels/special/memo_03", 6},
                                                        {"Scenes/levels/special/memo_04", 12}}) {
    MemoLevel& level = startLevel(path);
    ASSERT_EQ(level.cards().size(), cards) << path;
    EXPECT_TRUE(level.field()->object().activeFlag());
    std::vector<std::vector<std::string>> orders;
    for (int run = 0; run < 3; ++run) {
      std::map<std::string, int> seen;
      std::vector<std::string> order;
      for (std::size_t i = 0; i < level.cards().size(); ++i) {
        const TileDesp& t = *level.cards()[i];
        // Pictures follow the list index: six cards carry 0, 1, 2, 0, 1, 2. A new deal therefore
        // shows in which tile object stands at each index, and that is why the object names are
        // recorded.
        EXPECT_EQ(t.CorrectId, static_cast<int>(i % 3)) << path;
        EXPECT_EQ(t.image, level.array[i % 3]) << path;
        EXPECT_FALSE(open(&t));
        EXPECT_TRUE(shapeOf(t)->enabled());
        EXPECT_TRUE(t.object().child(0).activeFlag()) << "covered";
        ++seen[t.image.texture];
        order.push_back(t.object().name());
      }
      ASSERT_EQ(seen.size(), 3u) << path;
      for (const auto& [picture, count] : seen) EXPECT_EQ(count, static_cast<int>(cards / 3)) << path << picture;
      orders.push_back(order);
      start(level);
      frame();
    }
    // Two equal deals in a row can happen by chance, so this fails only when all three orders are
    // the same.
    EXPECT_TRUE(orders[0] != orders[1] || orders[1] != orders[2]) << path << ": the deal changes between runs";
  }
}

TEST_F(MemoLevelTest, AMismatchLocksInputForHalfASecondThenCoversBothAgain) {
  MemoLevel& level = startLevel();
  TileDesp* a = card(level, 0);
  TileDesp* b = card(level, 1);
  TileDesp* c = card(level, 2);
  tap(at(a));
  EXPECT_TRUE(open(a));
  tap(at(a));
  EXPECT_EQ(level.turned().size(), 1u) << "the same card twice is no pair";
  EXPECT_EQ(openCount(level), 1);
  tap(at(b));
  EXPECT_TRUE(open(b));
  EXPECT_FALSE(shapeOf(*a)->enabled());
  EXPECT_FALSE(shapeOf(*b)->enabled());
  tap(at(c));
  EXPECT_FALSE(open(c)) << "two cards are open: taps are ignored";
  // Stops four steps short of the full wait; the run after the next tap supplies those four.
  run(MemoLevel::kRevealSeconds - 4 * kStep);
  tap(at(c));
  EXPECT_FALSE(open(c)) << "still waiting";
  run(4 * kStep);
  EXPECT_FALSE(open(a));
  EXPECT_FALSE(open(b));
  EXPECT_TRUE(shapeOf(*a)->enabled());
  EXPECT_TRUE(level.turned().empty());
  EXPECT_TRUE(MemoLevel::inPlay(*a));
  tap(at(c));
  EXPECT_TRUE(open(c)) << "accepted once the wait is over";
  EXPECT_EQ(successes(), 0);
}

TEST_F(MemoLevelTest, AMatchingPairLeavesPlayAfterTheWait) {
  MemoLevel& level = startLevel();
  TileDesp* a = card(level, 1);
  TileDesp* b = card(level, 1, a);
  tap(at(a));
  tap(at(b));
  EXPECT_TRUE(open(a) && open(b));
  run(MemoLevel::kRevealSeconds - 2 * kStep);
  EXPECT_TRUE(MemoLevel::inPlay(*a));
  // Together with the run before, this ends one step past the wait.
  run(3 * kStep);
  EXPECT_FALSE(MemoLevel::inPlay(*a));
  EXPECT_FALSE(MemoLevel::inPlay(*b));
  EXPECT_TRUE(level.turned().empty());
  tap(at(a));
  EXPECT_EQ(openCount(level), 0) << "a found card is gone from the board";
}

// The two boards hold 6 and 12 cards, so one has a single pair per picture and the other has two.
class MemoLevelSolve : public MemoLevelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MemoLevelSolve, FindingEveryPairSucceedsOnce) {
  MemoLevel& level = startLevel(GetParam());
  const std::size_t pairs = level.cards().size() / 2;
  for (std::size_t p = 0; p < pairs; ++p) {
    EXPECT_EQ(successes(), 0);
    // With 12 cards the six rounds look for pictures 0, 1, 2, 0, 1, 2. The check before each round
    // shows that no success is counted until the last pair is found.
    findPair(level, static_cast<int>(p % 3));
  }
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::MemoLevelTutor), 1);
  EXPECT_FALSE(finger->activeFlag());
  start(level);
  frame();
  tap(at(level.cards()[0]));
  EXPECT_EQ(openCount(level), 1) << "a new run plays again";
  // One card stays open in the new run, so the score must still hold only the success of the
  // first.
  run(1.5f);
  EXPECT_EQ(successes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Playfields, MemoLevelSolve,
                         ::testing::Values("Scenes/levels/special/memo_01", "Scenes/levels/special/memo_02"));

TEST_F(MemoLevelTest, TheTutorialPointsAtTheLastCardThenAtItsPartner) {
  MemoLevel& level = startLevel();
  ASSERT_TRUE(finger->activeFlag());
  TileDesp* last = level.cards().back();
  EXPECT_NEAR(distance(finger->worldPosition(), at(last)), 0.0f, kEps);
  run(0.5f);
  EXPECT_LT(finger->localScale().x, 1.0f) << "the finger taps";

  tap(at(last));
  TileDesp* partner = card(level, last->CorrectId, last);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(partner)), 0.0f, kEps);
  tap(at(partner));
  EXPECT_FALSE(finger->activeFlag()) << "a tap stops the tutorial";
  run(MemoLevel::kRevealSeconds + kStep);
  ASSERT_TRUE(finger->activeFlag());
  const TileDesp* lastInPlay = nullptr;
  // The last assignment wins. On six cards the tutorial pair was at indexes 5 and 2, so the finger
  // should now be at index 4.
  for (const TileDesp* t : level.cards())
    if (MemoLevel::inPlay(*t)) lastInPlay = t;
  EXPECT_NEAR(distance(finger->worldPosition(), at(lastInPlay)), 0.0f, kEps);
}

TEST_F(MemoLevelTest, AGrantedHintGuidesThroughWrongGuessesUntilAPairIsFound) {
  engine.store().setInt(GameConstant::MemoLevelTutor, 1);
  MemoLevel& level = startLevel();
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());

  // This is the card at index 0, so its partner is at index 3 and the wrong guess below takes
  // index 1.
  TileDesp* a = card(level, 0);
  tap(at(a));
  ASSERT_TRUE(finger->activeFlag()) << "still guiding: now to the partner";
  EXPECT_NEAR(distance(finger->worldPosition(), at(card(level, 0, a))), 0.0f, kEps);
  tap(at(card(level, 0, a, false)));  // a wrong guess
  run(MemoLevel::kRevealSeconds + kStep);
  EXPECT_TRUE(finger->activeFlag()) << "a wrong guess keeps the hint";

  findPair(level, 2);
  EXPECT_FALSE(level.guidedByHint());
  EXPECT_FALSE(finger->activeFlag()) << "a found pair ends the hint";
}

TEST_F(MemoLevelTest, ARestartDuringTheWaitDealsAFreshBoard) {
  MemoLevel& level = startLevel();
  // Takes two cards out of play first, so the checks after the restart also show that found cards
  // come back.
  findPair(level, 0);
  TileDesp* a = card(level, 1);
  tap(at(a));
  tap(at(card(level, 1, a)));
  start(level);  // the restart button, while the pair is on show
  frame();
  // Gives the interrupted wait time to run out: if it outlived the restart, it would take cards
  // from the new board or cover them.
  run(1.0f);
  for (const TileDesp* t : level.cards()) {
    EXPECT_TRUE(MemoLevel::inPlay(*t));
    EXPECT_FALSE(open(t));
  }
  EXPECT_TRUE(level.turned().empty());
  tap(at(level.cards()[0]));
  EXPECT_EQ(openCount(level), 1) << "the new board takes taps";
}

TEST(MemoLevelEditor, EditorInitArrayLeavesThreePictures) {
  const eng::Sprite pic{"emoji:🍎", {}, {1, 1}};
  for (std::size_t before : {0u, 2u, 3u, 5u}) {
    MemoLevel level;
    level.array.assign(before, pic);
    level.EditorInitArray();
    ASSERT_EQ(level.array.size(), 3u);
    // Only an array of exactly three keeps its pictures. Two are not topped up and five are not
    // cut down: in both cases the first entry is replaced.
    EXPECT_EQ(level.array[0] == pic, before == 3) << before;
  }
}

}  // namespace
}  // namespace glyph::testing

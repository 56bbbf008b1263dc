// The pair-linking level played through the pointer on the content's fields:
// linking by drag and by taps, the three-column chains, the judgement, the
// interface buttons over the board, the line pool, the deal, the tutorial
// and the hint; and the content itself as the game scene lists it.
#include "levels/normallevel_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ads/vantad_manager.h"
#include "levels/line_pool.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "tests/ads/scripted_broker.h"
#include "tests/levels/link_level_fixture.h"

namespace glyph {
namespace {

using testing::LinkLevelTest;

bool isRed(const eng::LineStrip* line) {
  return line && line->startColor == eng::Color::red() && line->endColor == eng::Color::red();
}

using NormallevelManagerTest = LinkLevelTest;

TEST_F(NormallevelManagerTest, ADragJoinsTwoColumnsAndADragOntoAJoinedTileTakesItOver) {
  NormallevelManager& level = play("normal_01");
  TileDesp& a0 = tile(0, 0);
  TileDesp& b2 = tile(1, 2);
  TileDesp& a1 = tile(0, 1);
  drag({&a0, &b2, &a1});  // the drag ends at the link: a1 stays out of it
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a0, &b2}}));
  ASSERT_EQ(shownLines().size(), 1u);
  // From the tile reached back to the one the drag started on.
  EXPECT_EQ(shownLines()[0]->points, (std::vector<eng::Vec3>{at(b2), at(a0)}));
  EXPECT_TRUE(highlighted(a0) && highlighted(b2));
  EXPECT_FALSE(level.touchDown);
  EXPECT_TRUE(log.contains("will link tile 2 and tile 0"));

  drag({&a1, &b2});
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a1, &b2}}));
  EXPECT_FALSE(highlighted(a0));
  EXPECT_EQ(level.linkLines().size(), 1u) << "the freed line is drawn again";
  EXPECT_NE(lineBetween(a1, b2), nullptr);
  // The pair's line went with its first tile; the second finds none left.
  EXPECT_TRUE(log.contains("the point " + line_pool::describe(at(b2)) + " is not contained in lines"));
}

TEST_F(NormallevelManagerTest, TwoTapsJoinTilesAndATapInTheSameColumnMovesTheSelection) {
  NormallevelManager& level = play("normal_01");
  TileDesp& a0 = tile(0, 0);
  TileDesp& a1 = tile(0, 1);
  TileDesp& b0 = tile(1, 0);
  tap(a0);
  EXPECT_TRUE(highlighted(a0));
  EXPECT_EQ(level.waitingTile(), &a0);
  tap(a1);
  EXPECT_FALSE(highlighted(a0));
  EXPECT_TRUE(highlighted(a1));
  EXPECT_EQ(level.waitingTile(), &a1);
  tap(a1);  // the pressed tile is selected again at its release
  EXPECT_TRUE(highlighted(a1));
  EXPECT_EQ(level.waitingTile(), &a1);
  tap(b0);
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a1, &b0}}));
  EXPECT_NE(lineBetween(a1, b0), nullptr);
  EXPECT_EQ(level.waitingTile(), nullptr);
}

class ThreeColumnTest : public LinkLevelTest {
 protected:
  ThreeColumnTest() : level(play("normal_10")), a(tile(0, 0)), b(tile(1, 0)), c(tile(2, 0)) {}
  NormallevelManager& level;
  TileDesp& a;
  TileDesp& b;
  TileDesp& c;
};

TEST_F(ThreeColumnTest, ADragOverTheMiddleColumnIsRefused) {
  drag({&a, &c});
  EXPECT_TRUE(level.groups().empty());
  EXPECT_TRUE(shownLines().empty());
}

TEST_F(ThreeColumnTest, OneStrokeDrawsTheChainAndEndsWhenItIsComplete) {
  press(at(a));
  moveTo(at(b));
  EXPECT_TRUE(level.touchDown);
  moveTo(at(c));
  EXPECT_FALSE(level.touchDown) << "the chain is complete";
  release(at(c));
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a, &b, &c}}));
  EXPECT_NE(lineBetween(a, b), nullptr);
  EXPECT_NE(lineBetween(b, c), nullptr);
}

TEST_F(ThreeColumnTest, PressingAnOuterTileTakesOnlyItOut) {
  drag({&a, &b, &c});
  tap(c);
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a, &b}}));
  EXPECT_NE(lineBetween(a, b), nullptr);
  EXPECT_EQ(shownLines().size(), 1u);
}

TEST_F(ThreeColumnTest, PressingTheMiddleOfACompleteChainTakesItAllOut) {
  drag({&a, &b, &c});
  tap(b);
  EXPECT_TRUE(level.groups().empty());
  EXPECT_TRUE(shownLines().empty());
  EXPECT_FALSE(highlighted(a) || highlighted(c));
}

TEST_F(ThreeColumnTest, TheMiddleOfAnIncompleteChainContinuesIt) {
  drag({&a, &b});
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a, &b}}));
  drag({&b, &c});
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a, &b, &c}}));
  EXPECT_EQ(shownLines().size(), 2u);
}

// A tile joined to the middle of an unfinished chain that already reaches
// the tile's column takes that column's place in it, as a drag onto a joined
// tile does with two columns: a chain never holds two tiles of one column.
TEST_F(ThreeColumnTest, JoiningTheMiddleOfAnUnfinishedChainTakesTheColumnsPlaceInIt) {
  drag({&a, &b});
  TileDesp& other = tile(0, 1);
  press(at(other));
  moveTo(at(b));
  EXPECT_EQ(level.groups(), (LinkedPairs{{&other, &b}}));
  EXPECT_FALSE(highlighted(a));
  EXPECT_EQ(lineBetween(a, b), nullptr);
  EXPECT_NE(lineBetween(other, b), nullptr);
  EXPECT_TRUE(level.touchDown) << "the chain is not complete: the stroke goes on";
  moveTo(at(c));
  release(at(c));
  EXPECT_EQ(level.groups(), (LinkedPairs{{&other, &b, &c}}));
  EXPECT_EQ(shownLines().size(), 2u);

  // The same by two taps: the free tile of column 0, then the middle tile.
  TileDesp& last = tile(0, 2);
  TileDesp& middle = tile(1, 2);
  drag({&last, &middle});
  tap(a);
  tap(middle);
  EXPECT_EQ(level.groups(), (LinkedPairs{{&other, &b, &c}, {&a, &middle}}));
  EXPECT_FALSE(highlighted(last));
  EXPECT_EQ(lineBetween(last, middle), nullptr);
  EXPECT_EQ(shownLines().size(), 3u);
}

TEST_F(NormallevelManagerTest, ARightBoardSucceedsOnceAndEndsTheTutorial) {
  NormallevelManager& level = load("normal_01");
  start(level);
  for (int id = 0; id < 3; ++id) drag({&tile(0, id), &tile(1, id)});
  EXPECT_TRUE(level.success);
  EXPECT_EQ(engine.store().getInt(GameConstant::NormalLevelTutor, 0), 1);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(errors(), 0u);
  EXPECT_FALSE(finger->activeFlag());

  tap(tile(0, 0));
  run(2);
  EXPECT_EQ(level.groups().size(), 3u);
  EXPECT_EQ(successes(), 1);
}

TEST_F(NormallevelManagerTest, AWrongBoardTurnsTheWrongLinesRedAndFailsOnce) {
  NormallevelManager& level = load("normal_01");
  start(level);
  drag({&tile(0, 0), &tile(1, 1)});
  drag({&tile(0, 1), &tile(1, 0)});
  drag({&tile(0, 2), &tile(1, 2)});
  EXPECT_TRUE(level.success);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(successes(), 0);
  EXPECT_EQ(engine.store().getInt(GameConstant::NormalLevelTutor, 0), 0);
  EXPECT_TRUE(isRed(lineBetween(tile(0, 0), tile(1, 1))));
  EXPECT_TRUE(isRed(lineBetween(tile(0, 1), tile(1, 0))));
  EXPECT_FALSE(isRed(lineBetween(tile(0, 2), tile(1, 2))));
  drag({&tile(0, 2), &tile(1, 0)});
  EXPECT_EQ(errors(), 1u);
}

TEST_F(NormallevelManagerTest, AWrongChainIsMeasuredAgainstItsReferenceTile) {
  play("normal_10");
  drag({&tile(0, 0), &tile(1, 0), &tile(2, 1)});  // third wrong
  drag({&tile(0, 1), &tile(1, 2), &tile(2, 2)});  // second wrong
  drag({&tile(0, 2), &tile(1, 1), &tile(2, 0)});  // all different
  EXPECT_EQ(errors(), 1u);
  // The third tile of the first chain differs from the first, but no line
  // joins those two: nothing of that chain turns red.
  EXPECT_FALSE(isRed(lineBetween(tile(0, 0), tile(1, 0))));
  EXPECT_FALSE(isRed(lineBetween(tile(1, 0), tile(2, 1))));
  EXPECT_TRUE(isRed(lineBetween(tile(0, 1), tile(1, 2))));
  EXPECT_FALSE(isRed(lineBetween(tile(1, 2), tile(2, 2))));
  EXPECT_TRUE(isRed(lineBetween(tile(0, 2), tile(1, 1))));
  EXPECT_TRUE(isRed(lineBetween(tile(1, 1), tile(2, 0))));
}

TEST_F(NormallevelManagerTest, TheInterfaceKeepsItsPressesAndItsReleasesFromTheBoard) {
  NormallevelManager& level = play("normal_01");
  TileDesp& covered = tile(0, 0);
  buttonAt(at(covered));
  tap(covered);
  EXPECT_FALSE(highlighted(covered));
  EXPECT_EQ(level.waitingTile(), nullptr);

  // A release over a button leaves the drag running until a release elsewhere.
  const eng::Vec3 overButton{0, 5.5f, 0};
  buttonAt(overButton);
  TileDesp& a1 = tile(0, 1);
  TileDesp& b1 = tile(1, 1);
  press(at(a1));
  release(overButton);
  EXPECT_TRUE(level.touchDown);
  moveTo(at(b1));
  EXPECT_EQ(level.groups(), (LinkedPairs{{&a1, &b1}}));
  release(at(b1));
  EXPECT_FALSE(level.touchDown);
}

TEST_F(NormallevelManagerTest, FreedLinesAreDrawnAgainBeforeNewOnesAreMade) {
  NormallevelManager& level = play("normal_06");
  drag({&tile(0, 0), &tile(1, 0)});
  drag({&tile(0, 1), &tile(1, 1)});
  ASSERT_EQ(level.linkLines().size(), 2u);
  eng::LineStrip* first = level.linkLines()[0].get();
  tap(tile(0, 0));
  EXPECT_TRUE(first->points.empty());
  drag({&tile(0, 2), &tile(1, 2)});
  EXPECT_EQ(level.linkLines().size(), 2u);
  EXPECT_EQ(lineBetween(tile(0, 2), tile(1, 2)), first);
  drag({&tile(0, 3), &tile(1, 3)});
  EXPECT_EQ(level.linkLines().size(), 3u);
}

TEST_F(NormallevelManagerTest, EveryInitDealsEachColumnOverItsOwnPlaces) {
  NormallevelManager& level = play("normal_22");
  const auto places = [&] {
    std::vector<std::vector<eng::Vec3>> p;
    for (const TilesContainer& column : field().AllTiles) {
      p.emplace_back();
      for (const TileDesp* t : column.tiles) p.back().push_back(at(*t));
    }
    return p;
  };
  const auto deal = [&] {
    std::vector<int> ids;
    for (const TilesContainer& column : field().AllTiles)
      for (const TileDesp* t : column.tiles) ids.push_back(t->colum * 10 + t->CorrectId);
    return ids;
  };
  const auto authored = places();
  std::set<std::vector<int>> deals;
  for (int run = 0; run < 4; ++run) {
    start(level);
    EXPECT_EQ(places(), authored) << "list order is place order";
    for (std::size_t c = 0; c < field().AllTiles.size(); ++c)
      for (const TileDesp* t : field().AllTiles[c].tiles) EXPECT_EQ(t->colum, static_cast<int>(c));
    deals.insert(deal());
  }
  EXPECT_GT(deals.size(), 1u);

  // With two columns, either side may come first in the list.
  NormallevelManager& pairs = load("normal_01");
  std::set<float> firstColumnSides;
  for (int run = 0; run < 12; ++run) {
    start(pairs);
    firstColumnSides.insert(at(*field().AllTiles[0].tiles[0]).x);
  }
  EXPECT_EQ(firstColumnSides.size(), 2u);
}

// A restart deals a fresh board with no tile highlighted; a tile selected
// before it must not be linked by the first tap after it.
TEST_F(NormallevelManagerTest, ARestartForgetsTheSelectedTile) {
  NormallevelManager& level = play("normal_01");
  TileDesp& selected = tile(0, 0);
  tap(selected);
  ASSERT_EQ(level.waitingTile(), &selected);
  start(level);
  // The field's tiles are dealt again: one of the other column now.
  TileDesp& other = tile(1 - selected.colum, 1);
  tap(other);
  EXPECT_TRUE(level.groups().empty());
  EXPECT_TRUE(shownLines().empty());
  EXPECT_EQ(level.waitingTile(), &other) << "the tap selects, as on a fresh board";
}

// A press soon after a link stops the board's tweens while the linked tiles
// still bounce: they end the bounce at their full size, not shrunk for the
// rest of the level.
TEST_F(NormallevelManagerTest, APressDuringALinksBounceLeavesTheTilesAtFullSize) {
  for (float after : {testing::kLinkStep, 0.1f, 0.2f, 0.3f}) {
    SCOPED_TRACE(after);
    NormallevelManager& level = play("normal_01");
    TileDesp& a0 = tile(0, 0);
    TileDesp& b0 = tile(1, 0);
    tap(a0);
    tap(b0);
    ASSERT_EQ(level.groups(), (LinkedPairs{{&a0, &b0}}));
    run(after);
    tap(tile(0, 1));
    run(1.0f);
    for (const TileDesp* t : {&a0, &b0}) {
      const eng::Vec3 scale = t->object().localScale();
      EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
      EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
    }
  }
}

// The hint button belongs to the interface: a press on the board while it
// slides in does not stop it half way.
TEST_F(NormallevelManagerTest, ABoardPressLetsTheHintButtonSlideIn) {
  eng::SceneObject& canvasObject = engine.world().create("Canvas");
  canvasObject.add<eng::Canvas>();
  canvasObject.add<eng::UiRect>();
  eng::SceneObject& hint = canvasObject.createChild("hint");
  auto& rect = hint.add<eng::UiRect>();
  rect.setSize({160, 160});
  rect.setAnchorOffset({400, -700, 0});
  game->hintBtn = &rect;
  game->HintBtn = &hint;
  game->hitOrigPos = rect.anchorOffset();
  auto& ads = engine.world().create("ads").add<VANTADManager>();
  auto broker = std::make_unique<testing::ScriptedBroker>();
  broker->rewardReady = true;
  ads.setBroker(std::move(broker));

  play("normal_01");
  game->ShowHint();
  run(0.25f);
  ASSERT_GT(rect.anchorOffset().x, game->hitOrigPos.x + 1) << "still sliding";
  tap(tile(0, 0));
  run(1.0f);
  EXPECT_EQ(rect.anchorOffset(), game->hitOrigPos);
  EXPECT_TRUE(hint.activeFlag());
}

TEST_F(NormallevelManagerTest, TheTutorialDemonstratesALinkUntilTheFirstSolvedLevel) {
  NormallevelManager& level = load("normal_01");
  start(level);
  const TileDesp& from = *field().AllTiles[0].tiles[0];
  const TileDesp* to = nullptr;
  for (const TileDesp* t : field().AllTiles[1].tiles)
    if (t->CorrectId == from.CorrectId) to = t;
  ASSERT_NE(to, nullptr);
  ASSERT_TRUE(finger->activeFlag());
  ASSERT_NE(level.demonstrationLine(), nullptr);
  EXPECT_EQ(level.demonstrationLine()->points, (std::vector<eng::Vec3>{at(from), at(from)}));
  run(0.5f);
  EXPECT_EQ(level.demonstrationLine()->points[1], at(from));
  run(0.25f);
  EXPECT_EQ(level.demonstrationLine()->points[1], at(*to)) << "the line shows 0.7 s into the loop";
  run(0.5f);
  EXPECT_EQ(finger->worldPosition(), at(*to));
  run(0.45f);
  EXPECT_EQ(level.demonstrationLine()->points[1], at(from)) << "a new loop starts at 1.6 s";

  press(at(tile(0, 1)));
  frame();
  EXPECT_FALSE(finger->activeFlag());
  EXPECT_EQ(level.demonstrationLine(), nullptr);
  release(at(tile(0, 1)));
  EXPECT_TRUE(finger->activeFlag()) << "shown again after the move";
}

// Every release asks for the demonstration again, also one that follows a
// press on empty board, which stops nothing: the new loop takes over from
// the running one instead of running beside it.
TEST_F(NormallevelManagerTest, OneDemonstrationRunsAtATime) {
  NormallevelManager& level = load("normal_01");
  start(level);
  const TileDesp& from = *field().AllTiles[0].tiles[0];
  run(0.5f);  // the finger is on its way
  const eng::Vec3 empty{0, 0, 0};
  press(empty);
  release(empty);
  run(0.1f);
  EXPECT_EQ(finger->worldPosition(), at(from)) << "the new loop waits at its start";
  EXPECT_EQ(level.demonstrationLine()->points[1], at(from));
  level.OnHintVideoClose(true);
  run(0.1f);
  EXPECT_EQ(finger->worldPosition(), at(from));
}

TEST_F(NormallevelManagerTest, AHintShowsTheFirstFreeTileOfTheFirstColumn) {
  NormallevelManager& level = play("normal_10");
  const auto& firstColumn = field().AllTiles[0].tiles;
  level.OnHintVideoClose(false);
  EXPECT_FALSE(finger->activeFlag());

  drag({firstColumn[0], &tile(1, 2)});
  drag({firstColumn[1], &tile(1, 0)});
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_EQ(finger->worldPosition(), at(*firstColumn[2]));
  run(1.3f);
  EXPECT_EQ(finger->worldPosition(), at(tile(1, firstColumn[2]->CorrectId)));

  drag({firstColumn[2], &tile(1, 1)});  // the first column is now all linked, partly wrongly
  level.OnHintVideoClose(true);
  EXPECT_FALSE(finger->activeFlag());
  EXPECT_EQ(level.demonstrationLine(), nullptr);
}

TEST_F(NormallevelManagerTest, AShapeOutsideTheSixIsReported) {
  NormallevelManager& level = load("normal_01");
  for (auto [type, text] :
       {std::pair{SetType::Fill, "unknown SetType: Fill"}, std::pair{static_cast<SetType>(7), "unknown SetType: 7"}}) {
    level.FieldType = type;
    start(level);
    EXPECT_EQ(level.groupSize(), -1);
    EXPECT_TRUE(log.contains(text)) << text;
  }
}

TEST(NormallevelManagerEditor, SetDataEditorFitsThePictureSlotsToTheShape) {
  struct Case {
    SetType type;
    std::size_t columns;
    std::size_t tiles;
  };
  for (const Case c : {Case{SetType::Set_3_3, 2, 3}, Case{SetType::Set_3_3_3, 3, 3}, Case{SetType::Set_4_4, 2, 4},
                       Case{SetType::Set_4_4_4, 3, 4}, Case{SetType::Set_5_5, 2, 5}, Case{SetType::Set_5_5_5, 3, 5}}) {
    NormallevelManager level;
    level.SetDataEditor(c.type);
    EXPECT_EQ(level.FieldType, c.type);
    ASSERT_EQ(level.normalPairs.AllSprites.size(), c.columns);
    for (const Sprites& column : level.normalPairs.AllSprites) EXPECT_EQ(column.sprites.size(), c.tiles);
  }
  NormallevelManager level;
  level.SetDataEditor(SetType::Set_4_4);
  level.normalPairs.AllSprites[1].sprites[2].texture = "emoji:🐝";
  level.SetDataEditor(SetType::Set_4_4);
  EXPECT_EQ(level.normalPairs.AllSprites[1].sprites[2].texture, "emoji:🐝") << "fitting pictures are kept";
  level.SetDataEditor(SetType::Memo);
  EXPECT_TRUE(level.normalPairs.AllSprites.empty());
  EXPECT_EQ(level.FieldType, SetType::Set_4_4);
}

}  // namespace
}  // namespace glyph

/*
 * Plays the shadow level through a simulated pointer: dark silhouettes stand in a row above the
 * middle line, and their coloured pictures start mirrored below it and are dragged up onto them.
 * The helpers find tiles by CorrectId, so the cases need not know the order of a row, and turn
 * them into world points for the pointer. A case starts a level, drags, lets the level's own snap
 * or home time pass plus one step, then compares positions, visibility, score and tutorial key.
 * The last cases press again while a tween is still under way.
 */
#include "levels/shadow_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_constant.h"
#include "levels/tile_parts.h"
#include "platform/gfx/sprite_view.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

class ShadowLevelTest : public SpecialLevelTest {
 protected:
  ShadowLevel& startLevel(std::string_view path = "Scenes/levels/special/shadow_01") {
    return begin<ShadowLevel>(path);
  }
  static TileDesp* find(const std::vector<TileDesp*>& tiles, int id) {
    for (TileDesp* t : tiles)
      if (t->CorrectId == id) return t;
    return nullptr;
  }
  static TileDesp* colourOf(const ShadowLevel& l, int id) { return find(l.pictures(), id); }
  static TileDesp* shadowOf(const ShadowLevel& l, int id) { return find(l.shadows(), id); }
  // Works the resting place out from the layout, not from where the tile is now, so it also holds
  // while the tile is away. The tile's index j among the pictures gives the column x, and the
  // shadow at the same index gives y with its sign turned: in a row of three, j = 0 rests at x =
  // -2, straight below the first shadow.
  static eng::Vec3 homeOf(const ShadowLevel& l, const TileDesp* t) {
    const int j = indexOfTile(l.pictures(), t);
    return {l.columnX(j), -at(l.shadows()[static_cast<std::size_t>(j)]).y, 0};
  }
  // Presses at the first point, moves through the others in even steps and
  // lets go at the last.
  void dragAlong(std::vector<eng::Vec3> points, int stepsPerLeg = 4) {
    press(points.front());
    // Legs start at the second point, since the press already covers the first, and i starts at 1
    // for the same reason. With 4 steps a leg is cut at 0.25, 0.5, 0.75 and 1, so the pointer
    // reaches each corner before it turns. The list must hold at least one point.
    for (std::size_t leg = 1; leg < points.size(); ++leg)
      for (int i = 1; i <= stepsPerLeg; ++i)
        moveTo(points[leg - 1] + (points[leg] - points[leg - 1]) * (static_cast<float>(i) / stepsPerLeg));
    release(points.back());
  }
  // Drags picture id onto its shadow and lets the snap end.
  void place(ShadowLevel& level, int id) {
    const eng::Vec3 from = at(colourOf(level, id));
    const eng::Vec3 to = at(shadowOf(level, id));
    // The drop point is about 0.36 from the shadow's centre: inside the one-unit snap range, yet
    // far enough off that an exact fit can only come from the snap.
    drag(from, to + eng::Vec3{0.2f, -0.3f, 0}, 12);
    // The extra step carries the clock past the end of the tween, so that callers find the shadow
    // covered.
    run(ShadowLevel::kSnapSeconds + kStep);
  }
};

struct LayoutCase {
  const char* path;
  // Expected column centres from left to right; their number is also the expected length of both
  // rows. Columns are 2 apart and centred on 0, so three give -2, 0, 2 and four give -3, -1, 1, 3.
  std::vector<float> xs;
};

class ShadowLevelLayout : public ShadowLevelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ShadowLevelLayout, ShadowsAboveAndPicturesMirroredBelowInColumns) {
  ShadowLevel& level = startLevel(GetParam().path);
  const std::vector<float>& xs = GetParam().xs;
  // Both lengths must hold before the loops below, which index the two rows by xs.
  ASSERT_EQ(level.pictures().size(), xs.size());
  ASSERT_EQ(level.shadows().size(), xs.size());
  const eng::SceneObject& templ = level.tileTemplate()->object();
  const eng::SpriteView& look = *templ.get<eng::SpriteView>();
  const float yt = templ.worldPosition().y;
  // At zero the two rows would coincide, and the comparison with -yt would say nothing about
  // mirroring.
  ASSERT_GT(yt, 0.0f) << "the template lies above the middle line";
  for (std::size_t i = 0; i < xs.size(); ++i) {
    EXPECT_NEAR(at(level.shadows()[i]).x, xs[i], kEps);
    EXPECT_NEAR(at(level.shadows()[i]).y, yt, kEps);
    EXPECT_NEAR(at(level.pictures()[i]).x, xs[i], kEps);
    EXPECT_NEAR(at(level.pictures()[i]).y, -yt, kEps);
    const eng::SpriteView& shadow = *pictureOf(*level.shadows()[i]);
    EXPECT_TRUE(shadow.silhouette);
    EXPECT_EQ(shadow.color, look.color) << "a shadow keeps the template's dark tint";
    const eng::SpriteView& colour = *pictureOf(*level.pictures()[i]);
    EXPECT_FALSE(colour.silhouette);
    EXPECT_EQ(colour.color, eng::Color::white());
    EXPECT_GT(colour.order, shadow.order) << "pictures draw over the silhouettes they cross";
  }
  // Each picture once in each row, in the same picture as its shadow.
  for (int id = 0; id < static_cast<int>(xs.size()); ++id) {
    // As many different ids are found as the row has tiles, so no picture can stand in it twice.
    ASSERT_NE(colourOf(level, id), nullptr);
    EXPECT_EQ(colourOf(level, id)->image, level.Array[static_cast<std::size_t>(id)]);
    EXPECT_EQ(shadowOf(level, id)->image, level.Array[static_cast<std::size_t>(id)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ShadowLevelLayout,
                         ::testing::Values(LayoutCase{"Scenes/levels/special/shadow_01", {-2, 0, 2}},
                                           LayoutCase{"Scenes/levels/special/shadow_02", {-3, -1, 1, 3}},
                                           LayoutCase{"Scenes/levels/special/shadow_03", {-2, 0, 2}},
                                           LayoutCase{"Scenes/levels/special/shadow_04", {-3, -1, 1, 3}},
                                           LayoutCase{"Scenes/levels/special/shadow_05", {-3, -1, 1, 3}}));

TEST_F(ShadowLevelTest, ATileNearItsShadowSnapsWhileThePointerIsStillDown) {
  ShadowLevel& level = startLevel();
  TileDesp* tile = colourOf(level, 1);
  TileDesp* shadow = shadowOf(level, 1);
  const eng::Vec3 target = at(shadow) + eng::Vec3{0.5f, -0.7f, 0};  // 0.86 from the centre
  press(at(tile));
  // The tile's position is read anew on each pass, so while it follows the pointer a step covers
  // i/10 of what is left: after two steps 0.9 * 0.8 = 0.72 of the way remains, and the tenth would
  // close it. If the snap comes earlier, the remaining moves must leave the tile alone.
  for (int i = 1; i <= 10; ++i) moveTo(at(tile) + (target - at(tile)) * (static_cast<float>(i) / 10.0f));
  EXPECT_FALSE(level.touchDown) << "the drag ends without a release";
  EXPECT_EQ(level.heldPicture(), nullptr);
  run(ShadowLevel::kSnapSeconds + kStep);
  EXPECT_NEAR(distance(at(tile), at(shadow)), 0.0f, kEps);
  EXPECT_FALSE(shadow->object().activeFlag()) << "the shadow disappears under its picture";
  // The player's finger has not lifted yet, so its later move and release must not pull the tile
  // off again.
  moveTo({0, -4, 0});
  release({0, -4, 0});
  run(0.3f);
  EXPECT_NEAR(distance(at(tile), at(shadow)), 0.0f, kEps) << "a placed picture stays";
  press(at(tile));
  EXPECT_EQ(level.heldPicture(), nullptr) << "a placed picture cannot be picked up";
  release(at(tile));
}

TEST_F(ShadowLevelTest, OverlappingButFartherThanOneUnitDoesNotSnapAndFliesHome) {
  ShadowLevel& level = startLevel();
  TileDesp* tile = colourOf(level, 0);
  const eng::Vec3 home = at(tile);
  // Separates overlap from distance: the boxes still share 1.4 - 1.2 = 0.2 of their height, but
  // the centres are 1.2 apart, beyond the one-unit limit.
  const eng::Vec3 target = at(shadowOf(level, 0)) + eng::Vec3{0, -1.2f, 0};  // boxes 1.4 tall still overlap
  drag(home, target, 10);
  EXPECT_TRUE(shadowOf(level, 0)->object().activeFlag());
  // Checked before more time passes, while the tile still lies where it was let go; the flight
  // home comes with the run below.
  EXPECT_NEAR(distance(at(tile), target), 0.0f, 0.01f) << "no snap";
  run(ShadowLevel::kHomeSeconds + kStep);
  EXPECT_NEAR(distance(at(tile), home), 0.0f, kEps);
  EXPECT_EQ(successes(), 0);
}

TEST_F(ShadowLevelTest, AtEqualDistanceTheLaterShadowJudges) {
  ShadowLevel& level = startLevel();
  TileDesp* left = level.shadows()[0];
  TileDesp* right = level.shadows()[1];
  const eng::Vec3 between = (at(left) + at(right)) * 0.5f;  // exactly 1 from both centres
  for (TileDesp* own : {left, right}) {
    TileDesp* held = colourOf(level, own->CorrectId);
    // The tile is set down directly, without the pointer, so the two queries are judged apart from
    // a drag. With the shadows at x = -2 and 0 it hangs at x = -1; the tie goes to the later one
    // in the list, so the right shadow's own picture may be placed and the left one's may not.
    held->object().setWorldPosition(between);
    ASSERT_TRUE(level.checkIntersection(*held));
    const ShadowLevel::NearestPosition nearest = level.getNearestPosition(*held);
    EXPECT_EQ(nearest.canPlace, own == right);
    if (nearest.canPlace) {
      EXPECT_EQ(nearest.position, at(right));
    }
  }
  // A nearer wrong shadow blocks the snap onto the own one.
  TileDesp* held = colourOf(level, left->CorrectId);
  // Now 1.1 from its own shadow and 0.9 from the wrong one.
  held->object().setWorldPosition(between + eng::Vec3{0.1f, 0, 0});
  EXPECT_FALSE(level.getNearestPosition(*held).canPlace);
}

TEST_F(ShadowLevelTest, PressesAboveTheMiddleLinePickNothingUp) {
  ShadowLevel& level = startLevel();
  tap(at(level.shadows()[0]));
  EXPECT_EQ(level.heldPicture(), nullptr);
  // Brings a picture into the upper row, so that the second press meets a coloured tile there and
  // not a silhouette.
  place(level, 2);
  press(at(colourOf(level, 2)));
  EXPECT_EQ(level.heldPicture(), nullptr);
  EXPECT_FALSE(level.touchDown);
}

TEST_F(ShadowLevelTest, CoveringEveryShadowSucceedsOnceAndStoresTheTutorialKey) {
  ShadowLevel& level = startLevel("Scenes/levels/special/shadow_02");
  // Covers the shadows out of id order; success has to wait for the fourth, whichever that is.
  place(level, 3);
  place(level, 0);
  place(level, 2);
  EXPECT_EQ(successes(), 0);
  EXPECT_TRUE(finger->activeFlag());
  place(level, 1);
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::ShadowLevelTutor), 1);
  EXPECT_FALSE(finger->activeFlag());
  // Further time must not count the success again: a second one would raise the score from 10 to
  // 20.
  run(1.5f);
  EXPECT_EQ(successes(), 1);
}

TEST_F(ShadowLevelTest, TheTutorialShowsTheLeftMostOpenShadow) {
  ShadowLevel& level = startLevel();
  ASSERT_TRUE(finger->activeFlag());
  const int leftId = level.shadows()[0]->CorrectId;
  EXPECT_NEAR(distance(finger->worldPosition(), at(colourOf(level, leftId))), 0.0f, kEps);
  // By now the finger's loop has carried it from the picture to the shadow; the tolerance is wider
  // than kEps because the finger is caught in the middle of its loop.
  run(1.25f);
  EXPECT_NEAR(distance(finger->worldPosition(), at(level.shadows()[0])), 0.0f, 0.02f);
  place(level, leftId);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(colourOf(level, level.shadows()[1]->CorrectId))), 0.0f, kEps);

  // Sets by hand the key that finishing a level stores. From here on placing a tile no longer
  // brings the finger back; a hint video closed with true does, at the leftmost shadow still open,
  // while false changes nothing.
  engine.store().setInt(GameConstant::ShadowLevelTutor, 1);
  place(level, level.shadows()[1]->CorrectId);
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(colourOf(level, level.shadows()[2]->CorrectId))), 0.0f, kEps);
}

TEST_F(ShadowLevelTest, AReleaseOverAButtonLeavesTheTileUntilTheNextRelease) {
  ShadowLevel& level = startLevel();
  TileDesp* tile = colourOf(level, 0);
  const eng::Vec3 home = at(tile);
  const eng::Vec3 over{0, -5.2f, 0};
  buttonAt(over);
  frame();
  drag(home, over, 6);
  run(0.5f);
  EXPECT_NEAR(distance(at(tile), over), 0.0f, 0.01f) << "let go over a button, it stays";
  // The press lies above the middle line, and its release is clear of the button, which is what
  // sends the stranded tile home.
  tap({3.2f, 0.2f, 0});  // a press on nothing and a release elsewhere
  run(ShadowLevel::kHomeSeconds + kStep);
  EXPECT_NEAR(distance(at(tile), home), 0.0f, kEps);
}

// A pick-up stops every tween of the game. These cases pick up a second tile
// (or the same one) while an earlier move is under way.
TEST_F(ShadowLevelTest, APickUpDuringASnapStillCoversTheShadow) {
  ShadowLevel& level = startLevel();
  TileDesp* first = colourOf(level, 0);
  TileDesp* second = colourOf(level, 1);
  // 0.8 below the centre is within the one-unit range, so this drag ends in a snap. No time is run
  // before the next press, which therefore meets the snap unfinished.
  const eng::Vec3 target = at(shadowOf(level, 0)) + eng::Vec3{0, -0.8f, 0};
  drag(at(first), target, 6);  // snapped on the last move; released at once
  press(at(second));
  ASSERT_EQ(level.heldPicture(), second);
  run(0.5f);
  EXPECT_NEAR(distance(at(first), at(shadowOf(level, 0))), 0.0f, kEps) << "the snap still ends on the shadow";
  EXPECT_FALSE(shadowOf(level, 0)->object().activeFlag()) << "and its shadow is hidden";
  release(at(second));
}

TEST_F(ShadowLevelTest, APickUpDuringTheLastSnapStillReportsSuccess) {
  // Loaded without begin, because the template has to be moved before Init lays the rows out from
  // it.
  ShadowLevel& level = load<ShadowLevel>("Scenes/levels/special/shadow_01");
  // Shadows just above the middle line, so that a snapping tile can still be
  // pressed below it.
  level.object().findChild("shadow tile")->setLocalPosition({0, 0.3f, 0});
  start(level);
  frame();
  for (TileDesp* s : level.shadows())
    if (s->CorrectId != 0) {
      // Puts the other tiles by hand into the state a finished snap leaves: the picture on its
      // shadow and the shadow inactive. The remaining tile is then the one that completes the
      // level.
      colourOf(level, s->CorrectId)->object().setWorldPosition(at(s));
      s->object().setActive(false);
    }
  TileDesp* last = colourOf(level, 0);
  // Pressed on its lower edge, clear of the shadows' boxes.
  const eng::Vec3 below{0, -0.5f, 0};
  const eng::Vec3 from = at(last) + below;
  // With the shadow at y = 0.3 the pointer ends at 0.3 - 0.95 = -0.65, still below the middle
  // line, so the next press is not turned away for its height.
  const eng::Vec3 target = at(shadowOf(level, 0)) + eng::Vec3{0, -0.95f, 0};
  press(from);
  for (int i = 1; i <= 6; ++i) moveTo(from + (target - from) * (static_cast<float>(i) / 6.0f));
  ASSERT_FALSE(level.touchDown) << "snapping";
  release(target);
  ASSERT_LT(at(last).y, 0.0f);
  press(at(last) + below);  // caught during its snap
  // The press brings the running snap to its end, which covers the last shadow and wins the level,
  // so no tile is taken up. Success, key and position are checked before run is called: they must
  // not wait for a tween.
  EXPECT_EQ(level.heldPicture(), nullptr);
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::ShadowLevelTutor), 1);
  EXPECT_NEAR(distance(at(last), at(shadowOf(level, 0))), 0.0f, kEps);
  run(1.5f);
  EXPECT_EQ(successes(), 1);
}

TEST_F(ShadowLevelTest, APickUpDuringAFlightHomeStillSendsTheTileHome) {
  ShadowLevel& level = startLevel();
  TileDesp* first = colourOf(level, 0);
  TileDesp* second = colourOf(level, 1);
  const eng::Vec3 home = homeOf(level, first);
  // Let go high above the shadows, where no press could pick it up again;
  // round the side of the board, so that it passes no shadow on its way.
  const float x = at(first).x;
  // At x = 3.7 the tile is 1.7 to the right of the last column, out of snap range while it climbs.
  dragAlong({at(first), {x, -0.2f, 0}, {3.7f, -0.2f, 0}, {3.7f, 5.0f, 0}, {x, 5.0f, 0}});
  // One frame gets the flight going but leaves the tile above the line, where a press could not
  // reach it if it froze there.
  frame();
  ASSERT_GT(at(first).y, 0.0f);
  press(at(second));
  ASSERT_EQ(level.heldPicture(), second);
  EXPECT_NEAR(distance(at(first), home), 0.0f, kEps) << "the flight is finished, not frozen";
  moveTo({0, -4, 0});
  // Frees the pointer from the second tile and gives that tile time to fly home before the first
  // is pressed.
  release({0, -4, 0});
  run(ShadowLevel::kHomeSeconds + kStep);
  press(at(first));
  EXPECT_EQ(level.heldPicture(), first) << "back home it can be picked up again";
  release(at(first));
}

}  // namespace
}  // namespace glyph::testing

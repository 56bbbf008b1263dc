/*
 * Plays the strip-completing level on a headless board and checks it by where tiles stand, how
 * opaque they are and how many successes are reported. A right drop counts the group at once, then
 * the answer flies into the gap and the strip fades over to the next group; a wrong one shows the
 * cross and sends the answer back to its column. The tests step frames by the level's own
 * durations, so a check made too early sees a half-finished change. Pick-ups, tutorial and hint
 * are tried at moments where they could disturb those stages.
 */
#include "levels/bonus_level1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_constant.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/gfx/sprite_view.h"
#include "platform/shapes/shape.h"
#include "screens/error_cross_controller.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

constexpr const char* kThreeGroups = "Scenes/levels/bonus/bonus1_01";
constexpr const char* kFourGroups = "Scenes/levels/bonus/bonus1_05";
// From a right drop until the next group is fully shown, with a few frames
// to spare: each stage of the change starts on the frame after the last.
constexpr float kStripChange = BonusLevel1::kFlySeconds + 2 * BonusLevel1::kFadeSeconds + 0.1f;

class BonusLevel1Test : public SpecialLevelTest {
 protected:
  eng::LogCapture log{engine.log()};

  BonusLevel1& startLevel(std::string_view path = kThreeGroups) { return begin<BonusLevel1>(path); }
  static eng::Vec3 stripCentre(const BonusLevel1& level) { return level.object().findChild("pad")->worldPosition(); }
  // The fourth pad is the gap: it carries the group's id like the other three but has an empty
  // sprite, and the answer tile is laid over it.
  static eng::Vec3 gap(const BonusLevel1& level) { return at(level.padTiles()[3]); }
  // The answer of group g.
  static TileDesp* answerOf(const BonusLevel1& level, int g) {
    // Searches by id because the answers need not stand in the order of the groups. Null comes
    // back for a number no answer has, so callers pass existing groups.
    for (TileDesp* t : level.answers())
      if (t->CorrectId == g) return t;
    return nullptr;
  }
  static float alpha(const TileDesp* t) { return pictureOf(*t)->color.a; }
  // Shows that the held tile follows the pointer, then lets go where it was.
  bool holds(BonusLevel1& level, TileDesp* tile) {
    const eng::Vec3 from = at(tile);
    press(from);
    moveTo(from + eng::Vec3{0.5f, 0.5f, 0});
    const bool moved = distance(at(tile), from + eng::Vec3{0.5f, 0.5f, 0}) < 0.02f;
    // The position is read before this, as letting go off the strip is a wrong drop: the cross
    // comes up and the tile flies home. A caller that goes on with the tile first has to run out
    // that flight.
    release(from);
    return moved && level.heldAnswer() == nullptr;
  }
  void solveGroup(BonusLevel1& level) {
    // group() is read before the release, which already counts it up. The run then covers the
    // flight and both fades, so the next call finds a strip that accepts a pick-up.
    drag(at(answerOf(level, level.group())), gap(level));
    run(kStripChange);
  }
  void expectStripShows(const BonusLevel1& level, int group) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(level.padTiles()[i]->CorrectId, group) << "pad " << i;
      EXPECT_NEAR(alpha(level.padTiles()[i]), 1.0f, kEps) << "pad " << i << " fully shown";
      // Of a group's four pictures, content 0 to 2 lie on the pads and content 3 is the answer,
      // which is why the last pad must be empty.
      if (i < 3)
        EXPECT_EQ(pictureOf(*level.padTiles()[i])->sprite, level.Group[static_cast<std::size_t>(group)].content[i]);
      else
        EXPECT_TRUE(pictureOf(*level.padTiles()[i])->sprite.empty()) << "the gap is empty";
    }
  }
};

struct LayoutCase {
  const char* path;
  std::vector<float> xs;
};

class BonusLevel1Layout : public BonusLevel1Test, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BonusLevel1Layout, AnswersStandInColumnsTwoApartAtTheReturnHeight) {
  BonusLevel1& level = startLevel(GetParam().path);
  ASSERT_EQ(level.answers().size(), GetParam().xs.size());
  std::vector<int> ids;
  for (std::size_t i = 0; i < level.answers().size(); ++i) {
    EXPECT_NEAR(at(level.answers()[i]).x, GetParam().xs[i], kEps) << "column " << i;
    EXPECT_NEAR(at(level.answers()[i]).y, BonusLevel1::kReturnHeight, kEps);
    EXPECT_EQ(level.answers()[i]->image,
              level.Group[static_cast<std::size_t>(level.answers()[i]->CorrectId)].content[3]);
    ids.push_back(level.answers()[i]->CorrectId);
  }
  // The test does not fix which group stands in which column, so the ids are sorted first. They
  // must then read 0, 1, 2 and so on, which rules out both a missing and a doubled group.
  std::sort(ids.begin(), ids.end());
  for (std::size_t g = 0; g < ids.size(); ++g) EXPECT_EQ(ids[g], static_cast<int>(g)) << "one answer per group";
  ASSERT_EQ(level.padTiles().size(), 4u);
  expectStripShows(level, 0);

  const std::size_t children = level.object().childCount();
  start(level);
  frame();
  EXPECT_EQ(level.object().childCount(), children) << "a restart replaces the answers, it adds none";
}

INSTANTIATE_TEST_SUITE_P(Groups, BonusLevel1Layout,
                         ::testing::Values(LayoutCase{kThreeGroups, {-2, 0, 2}},
                                           LayoutCase{kFourGroups, {-3, -1, 1, 3}}));

TEST(BonusLevel1Rules, AnswerColumnsAreCentred) {
  // The values fit 2i - (n - 1): column 4 of 5 is 8 - 4 = 4, and column 0 of 2 is 0 - 1 = -1. A
  // single answer stands at 0.
  EXPECT_FLOAT_EQ(BonusLevel1::answerColumnX(0, 1), 0);
  EXPECT_FLOAT_EQ(BonusLevel1::answerColumnX(0, 2), -1);
  EXPECT_FLOAT_EQ(BonusLevel1::answerColumnX(1, 2), 1);
  EXPECT_FLOAT_EQ(BonusLevel1::answerColumnX(4, 5), 4);
}

struct DropCase {
  const char* name;
  eng::Vec3 offset;  // from the strip's centre
};

class BonusLevel1RightDrop : public BonusLevel1Test, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BonusLevel1RightDrop, AnywhereOnTheStripFillsTheGapAndBringsTheNextGroup) {
  BonusLevel1& level = startLevel();
  TileDesp* answer = answerOf(level, 0);
  drag(at(answer), stripCentre(level) + GetParam().offset);
  EXPECT_EQ(level.group(), 1) << "counted at the release, before the strip changes";
  EXPECT_TRUE(log.contains("inter section"));
  run(BonusLevel1::kFlySeconds + kStep);
  EXPECT_NEAR(distance(at(answer), gap(level)), 0.0f, kEps) << "the answer flies into the gap";

  run(kStripChange);
  expectStripShows(level, 1);
  EXPECT_NEAR(alpha(answer), 0.0f, kEps) << "the placed answer stays, invisible";
  EXPECT_FALSE(touchable(*answer)) << "and untouchable";
  EXPECT_FALSE(level.object().findChild("cross")->activeFlag());
  EXPECT_EQ(successes(), 0);
}

// The last case rests on half heights: 0.75 + 1.2 = 1.95, so at 1.9 the boxes still overlap by
// 0.05.
INSTANTIATE_TEST_SUITE_P(Places, BonusLevel1RightDrop,
                         ::testing::Values(DropCase{"OnTheGap", {2.7f, 0, 0}}, DropCase{"OnTheFirstPad", {-2.7f, 0, 0}},
                                           DropCase{"InTheMiddle", {0, 0, 0}},
                                           // Boxes 1.5 and 2.4 high: 1.9 below the centre they still touch.
                                           DropCase{"JustTouchingTheStripsEdge", {0.5f, -1.9f, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct WrongCase {
  const char* name;
  int group;         // whose answer is dropped
  eng::Vec3 offset;  // from the strip's centre
};

class BonusLevel1WrongDrop : public BonusLevel1Test, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(BonusLevel1WrongDrop, ShowsTheCrossAndFliesBackToItsColumnAtHeightMinusFour) {
  BonusLevel1& level = startLevel();
  TileDesp* answer = answerOf(level, GetParam().group);
  // Taken before the lift, which changes y alone, so x still names the column the answer has to
  // come back to.
  const float column = at(answer).x;
  // Lifted a little off its row first, so the return height is the rule's, not where it came from.
  answer->object().setWorldPosition(at(answer) + eng::Vec3{0, 0.4f, 0});
  const eng::Vec3 target = stripCentre(level) + GetParam().offset;
  drag(at(answer), target);

  const eng::SceneObject* cross = level.object().findChild("cross");
  EXPECT_TRUE(cross->activeFlag());
  EXPECT_NEAR(distance(cross->worldPosition(), target), 0.0f, 0.02f);
  run(BonusLevel1::kFlySeconds + kStep);
  EXPECT_NEAR(distance(at(answer), eng::Vec3{column, BonusLevel1::kReturnHeight, 0}), 0.0f, kEps);
  EXPECT_EQ(level.group(), 0);
  expectStripShows(level, 0);
  EXPECT_TRUE(holds(level, answer)) << "it can be picked up again";
  EXPECT_EQ(successes(), 0) << "a wrong drop is not reported";

  // Back in its column and picked up while the cross is still up: the
  // pick-up stops every tween, and must not freeze the cross on the board.
  run(BonusLevel1::kFlySeconds + kStep);
  // A precondition: the drop made by holds() brought the cross up again, and it has to outlast the
  // flight back, or the check after the pick-up would prove nothing.
  ASSERT_TRUE(cross->activeFlag());
  press(at(answer));
  ASSERT_EQ(level.heldAnswer(), answer);
  run(ErrorCrossController::kGrowSeconds + ErrorCrossController::kStaySeconds);
  EXPECT_FALSE(cross->activeFlag());
}

// At 2.5 below the centre the boxes no longer touch, since they part at 1.95, so even the right
// answer counts as a miss.
INSTANTIATE_TEST_SUITE_P(Drops, BonusLevel1WrongDrop,
                         ::testing::Values(WrongCase{"AnotherGroupsAnswerOnTheGap", 1, {2.7f, 0, 0}},
                                           WrongCase{"TheRightAnswerOffTheStrip", 0, {0, -2.5f, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BonusLevel1Test, APressOnAPadOrOnNothingPicksNothingUp) {
  BonusLevel1& level = startLevel();
  const eng::Vec3 pad = at(level.padTiles()[1]);
  drag(pad, pad + eng::Vec3{0, -2, 0});
  EXPECT_NEAR(distance(at(level.padTiles()[1]), pad), 0.0f, kEps);
  // The drag ends on the gap on purpose: had the press taken hold of an answer, the release there
  // would move the group on or show the cross.
  drag({0, -1.5f, 0}, gap(level));
  EXPECT_EQ(level.group(), 0);
  for (std::size_t i = 0; i < level.answers().size(); ++i)
    EXPECT_NEAR(at(level.answers()[i]).x, BonusLevel1::answerColumnX(i, level.answers().size()), kEps);
  EXPECT_FALSE(level.object().findChild("cross")->activeFlag()) << "a release holding nothing is not a drop";
}

TEST_F(BonusLevel1Test, TheLastGroupSucceedsOnceWithoutTheFade) {
  BonusLevel1& level = startLevel();
  solveGroup(level);
  solveGroup(level);
  EXPECT_EQ(successes(), 0);
  TileDesp* last = answerOf(level, 2);
  drag(at(last), gap(level));
  // Flight time alone, short of kStripChange: with no group left to fade in, success comes as soon
  // as the answer lands.
  run(BonusLevel1::kFlySeconds + kStep);
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::BonusLevel1Tutor), 1);

  run(1.0f);
  expectStripShows(level, 2);
  EXPECT_NEAR(alpha(last), 1.0f, kEps) << "the last answer stays in the gap";
  EXPECT_NEAR(distance(at(last), gap(level)), 0.0f, kEps);
  drag(at(answerOf(level, 0)), gap(level));
  run(1.0f);
  EXPECT_EQ(successes(), 1) << "input is ignored after success";
}

// A pick-up kills every tween; during the strip's change that would strand
// the strip on the old group with currGroupId already past it.
class BonusLevel1PickUpWhileTheStripChanges : public BonusLevel1Test, public ::testing::WithParamInterface<float> {};

TEST_P(BonusLevel1PickUpWhileTheStripChanges, TheStripStillAdvances) {
  BonusLevel1& level = startLevel();
  TileDesp* right = answerOf(level, 0);
  TileDesp* other = answerOf(level, 1);
  const eng::Vec3 otherHome = at(other);
  drag(at(right), gap(level));
  // With 0 no frame passes here, so the press comes straight after the drag.
  run(GetParam());
  press(otherHome);
  moveTo(otherHome + eng::Vec3{0, 2, 0});
  EXPECT_EQ(level.heldAnswer(), nullptr) << "nothing is picked up while the strip changes";
  EXPECT_NEAR(distance(at(other), otherHome), 0.0f, kEps);
  release(otherHome + eng::Vec3{0, 2, 0});

  run(kStripChange);
  EXPECT_EQ(level.group(), 1);
  expectStripShows(level, 1);
  EXPECT_NEAR(alpha(right), 0.0f, kEps);
  EXPECT_TRUE(holds(level, other)) << "once the next group is shown, answers can be picked up again";
}

// One moment for each stage: straight after the drop, half way through the flight, half way
// through the first fade, and half way through the second.
INSTANTIATE_TEST_SUITE_P(Moments, BonusLevel1PickUpWhileTheStripChanges,
                         ::testing::Values(0.0f, BonusLevel1::kFlySeconds * 0.5f,
                                           BonusLevel1::kFlySeconds + BonusLevel1::kFadeSeconds * 0.5f,
                                           BonusLevel1::kFlySeconds + BonusLevel1::kFadeSeconds * 1.5f));

TEST_F(BonusLevel1Test, APickUpDuringTheLastFlightCannotLoseTheSuccess) {
  BonusLevel1& level = startLevel();
  solveGroup(level);
  solveGroup(level);
  drag(at(answerOf(level, 2)), gap(level));
  // The answer is still flying into the gap, touchable: pressed and dragged off the strip.
  press(gap(level));
  // Three below the gap is off the strip, so if the press had taken the answer, this release would
  // be a wrong drop and the group counted at the first release would go unreported.
  moveTo(gap(level) + eng::Vec3{0, -3, 0});
  release(gap(level) + eng::Vec3{0, -3, 0});
  run(BonusLevel1::kFlySeconds + kStep);
  EXPECT_EQ(successes(), 1);
}

TEST_F(BonusLevel1Test, TheTutorialDragsTheRightAnswerToTheGap) {
  BonusLevel1& level = startLevel();
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(answerOf(level, 0))), 0.0f, kEps);
  run(0.2f + 1.0f);
  EXPECT_NEAR(distance(finger->worldPosition(), gap(level)), 0.0f, 0.02f);

  // A wrong drop: after the flight back the finger shows the move again.
  drag(at(answerOf(level, 2)), gap(level));
  EXPECT_FALSE(finger->activeFlag()) << "picking up stops the tutorial";
  run(BonusLevel1::kFlySeconds + kStep);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(answerOf(level, 0))), 0.0f, kEps);

  // A right drop: 0.5 s after the next group is shown, its answer is demonstrated.
  drag(at(answerOf(level, 0)), gap(level));
  // The delay runs from the end of the first fade, so this sum stops 0.05 s short of the finger's
  // return.
  run(BonusLevel1::kFlySeconds + BonusLevel1::kFadeSeconds + BonusLevel1::kTutorDelaySeconds - 0.05f);
  EXPECT_FALSE(finger->activeFlag());
  // The missing 0.05 s plus four steps, 4/64 = 0.0625 s, because each stage starts a frame after
  // the last. The slack stays small, as the finger must still be at its starting point when read.
  run(0.05f + 4 * kStep);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(answerOf(level, 1))), 0.0f, kEps);
}

TEST_F(BonusLevel1Test, OnceLearntTheFingerComesOnlyWithAGrantedHint) {
  // Stored before the level begins, since the start decides whether to show the finger.
  engine.store().setInt(GameConstant::BonusLevel1Tutor, 1);
  BonusLevel1& level = startLevel();
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  frame();
  EXPECT_FALSE(finger->activeFlag());
  solveGroup(level);
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(true);
  // No frame runs between the call and this check: the granted hint shows the finger at once, and
  // for the group now on the strip.
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(answerOf(level, 1))), 0.0f, kEps);
}

TEST_F(BonusLevel1Test, APressOverAButtonPicksNothingUp) {
  BonusLevel1& level = startLevel();
  TileDesp* answer = answerOf(level, 0);
  const eng::Vec3 home = at(answer);
  buttonAt(home);
  frame();
  // It is the right answer and the drag ends on the gap, so a press that got past the button would
  // raise group() to 1.
  drag(home, gap(level));
  EXPECT_NEAR(distance(at(answer), home), 0.0f, kEps);
  EXPECT_EQ(level.group(), 0);
}

TEST(BonusLevel1Editor, EditorInitShapesTheDataForThreeSeriesOfFour) {
  const eng::Sprite pic{"emoji:🌷", {}, {1, 1}};
  struct Case {
    std::vector<std::size_t> before;  // content lengths
    bool firstKept;                   // entry 0's pictures survive
  };
  // Old pictures survive only with exactly three series. For lengths 4, 2, 4 the first series is
  // kept and the second, of the wrong length, becomes four empty sprites; with two or four series
  // the first is emptied too.
  for (const Case& c : {Case{{}, false}, Case{{4, 2, 4}, true}, Case{{4, 4}, false}, Case{{4, 4, 4, 4}, false}}) {
    BonusLevel1 level;
    for (std::size_t n : c.before) level.Group.push_back(SpriteContainer{std::vector<eng::Sprite>(n, pic)});
    level.EditorInit();
    ASSERT_EQ(level.Group.size(), 3u);
    for (const SpriteContainer& g : level.Group) EXPECT_EQ(g.content.size(), 4u);
    EXPECT_EQ(level.Group[0].content[0] == pic, c.firstKept);
    EXPECT_TRUE(level.Group[1].content[0].empty());
  }
}

}  // namespace
}  // namespace glyph::testing

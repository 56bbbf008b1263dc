// The smaller parts of the player: its choice on the result page, the
// pointer events of its gestures, the progress it expects stored, and
// its summary of the special levels.
#include <gtest/gtest.h>

#include "app/autoplay/autoplay_run.h"
#include "app/autoplay/gesture.h"
#include "app/autoplay/progress_model.h"
#include "app/autoplay/result_page.h"

namespace glyph::autoplay {
namespace {

// Each row checks the index of the button to press among those shown, with and without a video to
// watch. The same offer flips the choice: with a special offer at 0 and no-thanks at 1, the pick
// is 1 without a video and 0 with one. The last offer row puts no-thanks first, so the pick must
// come from what the button is and not from its place.
TEST(ResultButtonChoice, MovesOnAndTakesOffersOnlyWithAVideo) {
  namespace rb = result_buttons;
  using Names = std::vector<std::string>;
  struct Case {
    Names shown;
    bool video;
    // Index into shown; nullopt means that nothing on the page is to be pressed yet, as with an
    // empty page or an offer without a video that stands alone.
    std::optional<std::size_t> pick;
  };
  const Case list[] = {
      {{std::string(rb::kRetry)}, false, 0},
      {{"right logo", std::string(rb::kNext)}, false, 1},
      {{std::string(rb::kNextBonus)}, true, 0},
      {{std::string(rb::kSpecialOffer)}, false, std::nullopt},  // the no-thanks button comes later
      {{std::string(rb::kSpecialOffer), std::string(rb::kNoThanks)}, false, 1},
      {{std::string(rb::kSpecialOffer), std::string(rb::kNoThanks)}, true, 0},
      {{std::string(rb::kNoThanks), std::string(rb::kIqOffer)}, true, 1},
      {{}, true, std::nullopt},
  };
  for (const Case& c : list) EXPECT_EQ(chooseResultButton(c.shown, c.video), c.pick) << testing::PrintToString(c.shown);
}

using Kind = eng::PointerEvent::Kind;

TEST(Gesture, TapsAndDragsOverFramesAtASteadySpeed) {
  // Doubling the points separates the two spaces: the pace of 0.5 counts units before the mapping,
  // so 2 units take 4 steps, while the events carry mapped positions. Measured after the mapping,
  // the same stretch would take 8.
  const auto twice = [](eng::Vec2 p) { return p * 2.0f; };
  const GesturePace pace{0.5f, 2, 1};
  Gesture tap(Move::tap({1, 1}), twice, pace);
  EXPECT_EQ(tap.events(),
            (std::vector<eng::PointerEvent>{{Kind::Down, {2, 2}}, {Kind::Move, {2, 2}}, {Kind::Up, {2, 2}}}));

  // The second stretch of 0.5 units would need one step at this pace and is raised to the least of
  // two, which gives 1 + 1 + 4 + 2 + 1 + 1 = 10 events.
  Gesture drag(Move::drag({{0, 0}, {2, 0}, {2, 0.5f}}), twice, pace);
  const auto& events = drag.events();
  // Down, hold, 4 steps over 2 units, 2 (the least) over half a unit, hold, Up.
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events.front(), (eng::PointerEvent{Kind::Down, {0, 0}}));
  // Index 2 is the first step after Down and hold: 0.5 along the path, doubled to 1. Index 5 is
  // the fourth step and lands exactly on the corner, 2 doubled to 4.
  EXPECT_EQ(events[2].position, (eng::Vec2{1, 0}));
  EXPECT_EQ(events[5].position, (eng::Vec2{4, 0}));
  EXPECT_EQ(events.back(), (eng::PointerEvent{Kind::Up, {4, 1}}));
  for (std::size_t i = 1; i + 1 < events.size(); ++i) EXPECT_EQ(events[i].kind, Kind::Move);

  EXPECT_FLOAT_EQ(drag.progress(), 0.0f);
  while (!drag.done()) drag.next();
  EXPECT_FLOAT_EQ(drag.progress(), 1.0f);
}

TEST(ProgressModel, FollowsScoreShownNumberAndTheIqBar) {
  ProgressModel model({4, 30, 90, 0}, 3);
  LevelRecord link;
  link.kind = "pair-linking";
  // One model takes all three outcomes in a row, so a change made by an earlier one would still
  // show in the later comparisons.
  for (const Outcome left : {Outcome::Failed, Outcome::UnknownKind, Outcome::TimedOut}) {
    LevelRecord notSolved = link;
    notSolved.outcome = left;
    model.levelLeft(notSolved);
    EXPECT_EQ(model.expected(), (StoredProgress{4, 30, 90, 0})) << outcomeName(left) << " keeps everything";
  }
  // The record's outcome is left at its default, which counts as solved. Each call adds 1 to the
  // first value, 10 to the second and 5 to the third.
  model.levelLeft(link);
  model.levelLeft(link);
  EXPECT_EQ(model.expected(), (StoredProgress{6, 50, 0, 1})) << "95 + 5 levels up to the next title";
  LevelRecord shadow;
  shadow.special = true;
  shadow.kind = "shadow";
  // The third value runs 0, 30, 60, 90, 120; passing 100 carries into the fourth value and leaves
  // 20.
  for (int i = 0; i < 4; ++i) model.levelLeft(shadow);
  EXPECT_EQ(model.expected(), (StoredProgress{10, 90, 20, 2})) << "+30 each; the last title stays";
}

TEST(ProgressModel, CountsEachBoostThatPaidAfterTheLevelsOwnIq) {
  struct Case {
    std::vector<std::string> ads;
    StoredProgress after;
  };
  // A solved pair-linking level takes the third value from 60 to 65, and only a paid boost adds 30
  // more; paid hints and special offers add nothing here. Two boosts run 65, 95, 125, which
  // carries once and leaves 25.
  const Case cases[] = {
      {{}, {5, 40, 65, 0}},
      {{"boost skipped"}, {5, 40, 65, 0}},
      {{"hint paid", "boost paid"}, {5, 40, 95, 0}},
      // 60 + 5 + 30 fills the bar: the next title, with what is left over.
      {{"boost paid", "boost paid"}, {5, 40, 25, 1}},
      {{"special paid"}, {5, 40, 65, 0}},
  };
  for (const Case& c : cases) {
    ProgressModel model({4, 30, 60, 0}, 3);
    LevelRecord link;
    link.kind = "pair-linking";
    link.ads = c.ads;
    model.levelLeft(link);
    EXPECT_EQ(model.expected(), c.after) << describe(link);
  }
}

// A special level is identified by its kind and index together, and normal levels are left out of
// the summary even when they are played in between.
TEST(SpecialLevelsPlayed, NamesEachSpecialLevelOnceInTheOrderFirstPlayed) {
  auto level = [](bool special, int index, std::string kind) {
    LevelRecord r;
    r.special = special;
    r.index = index;
    r.kind = kind;
    return r;
  };
  EXPECT_EQ(specialLevelsPlayed({}), "none");
  EXPECT_EQ(specialLevelsPlayed({level(false, 3, "pair-linking")}), "none");
  const std::vector<LevelRecord> played{level(false, 9, "pair-linking"), level(true, 0, "half"), level(true, 0, "half"),
                                        level(false, 10, "pair-linking"), level(true, 1, "memory")};
  EXPECT_EQ(specialLevelsPlayed(played), "half 0, memory 1") << "a retry is the same level";
}

}  // namespace
}  // namespace glyph::autoplay

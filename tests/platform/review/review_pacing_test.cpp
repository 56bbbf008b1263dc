/*
 * Replays short player histories against ReviewPacing and checks on which days it allows an ask. A
 * history pairs rules with steps, which one parameterized test plays in order on the current
 * session. A NewSession step replaces that session but keeps the store, so whatever carries over
 * must have been stored. A separate test starts from a partly unreadable ask list.
 */
#include "platform/review/review_pacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/memory_store.h"

namespace eng {
namespace {

// One step of a player's history: a session starting on a day, a day of play
// within it, an ask, or a check of whether the prompt may ask now.
struct Step {
  // The day matters to Play, Ask and Expect, and allowed only to Expect; the defaults let the
  // other steps be written as a kind alone.
  enum Kind { NewSession, Play, Ask, Expect, Disable } kind;
  int day = 0;
  bool allowed = false;
};

struct History {
  const char* name;
  // In the tables below the first number is the days of play needed after an ask, the second the
  // asks allowed within a year.
  ReviewPacingRules rules;
  std::vector<Step> steps;
};

class ReviewPacingHistory : public ::testing::TestWithParam<History> {};

TEST_P(ReviewPacingHistory, AllowsAsTheRulesSay) {
  MemoryStore store;  // outlives every session, as the player's store does
  const History& h = GetParam();
  auto session = std::make_unique<ReviewPacing>(store, h.rules);
  for (std::size_t i = 0; i < h.steps.size(); ++i) {
    const Step& s = h.steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ", day " + std::to_string(s.day));
    switch (s.kind) {
      case Step::NewSession:
        // The new session is built before the old one is destroyed, so it sees only what was
        // stored by then.
        session = std::make_unique<ReviewPacing>(store, h.rules);
        break;
      case Step::Play:
        session->notePlayDay(s.day);
        break;
      case Step::Ask:
        session->noteAsked(s.day);
        break;
      case Step::Disable:
        session->disable();
        break;
      case Step::Expect:
        // A check counts as play on its day. After the ask of day 10, days 40, 41 and 42 make
        // three days of play, though day 41 is noted twice.
        session->notePlayDay(s.day);
        EXPECT_EQ(session->allowsNow(s.day), s.allowed);
        break;
    }
  }
}

using K = Step;
// In the yearly case day 464 is 364 days after the ask of day 100, so two asks still count. On day
// 465 the distance is 365, only the ask of day 200 remains, and a second one fits.
INSTANTIATE_TEST_SUITE_P(
    Histories, ReviewPacingHistory,
    ::testing::Values(
        History{"FirstAskAtOnceThenNotTwiceInOneSession",
                {3, 3},
                {{K::Expect, 0, true}, {K::Ask, 0}, {K::Expect, 0, false}, {K::Expect, 5, false}}},
        History{"WaitsForDaysOfPlayNotCalendarDays",
                {3, 3},
                {{K::Ask, 10},
                 {K::NewSession},
                 {K::Expect, 40, false},  // a month away, but only one day of play
                 {K::NewSession},
                 {K::Play, 41},
                 {K::Expect, 41, false},
                 {K::NewSession},
                 {K::Expect, 42, true}}},
        History{
            "ARestartOnTheSameDayDoesNotCountAsADayOfPlay",
            {1, 3},
            {{K::Play, 5}, {K::Ask, 5}, {K::NewSession}, {K::Expect, 5, false}, {K::NewSession}, {K::Expect, 6, true}}},
        History{"AtMostSoManyAsksInAnyYear",
                {0, 2},
                {{K::Ask, 100},
                 {K::NewSession},
                 {K::Ask, 200},
                 {K::NewSession},
                 {K::Expect, 464, false},  // the ask of day 100 is still within 365 days
                 {K::NewSession},
                 {K::Expect, 465, true}}},
        History{"AClockSetBackNeitherAddsPlayDaysNorForgetsAsks",
                {1, 1},
                {{K::Play, 50},
                 {K::Ask, 50},
                 {K::NewSession},
                 {K::Expect, 20, false},
                 {K::NewSession},
                 {K::Expect, 49, false}}},
        History{"ADisabledPromptNeverAsksAgain",
                {0, 10},
                {{K::Disable}, {K::Expect, 0, false}, {K::NewSession}, {K::Expect, 900, false}}},
        History{"NoAsksAYearMeansNever", {0, 0}, {{K::Expect, 0, false}}}),
    [](const ::testing::TestParamInfo<History>& p) { return std::string(p.param.name); });

TEST(ReviewPacing, ADamagedAskListCountsWhatItCanRead) {
  MemoryStore store;
  // Reading stops at the first entry that isn't a number, so the 9 behind it is lost too. The next
  // noted ask writes the list anew from what was read.
  store.setString(ReviewPacing::kAskDaysKey, "7,x,9");
  ReviewPacing pacing(store, {0, 2});
  EXPECT_TRUE(pacing.allowsNow(8)) << "day 7 was read, the rest is dropped";
  pacing.noteAsked(8);
  EXPECT_EQ(store.getString(ReviewPacing::kAskDaysKey), "7,8");
}

}  // namespace
}  // namespace eng

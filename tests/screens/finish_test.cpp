/*
 * Checks the result page from opening to leaving. Tests queue the ad broker's readiness answers,
 * call Show with the outcome, the level and whether the level was special, and then step frames to
 * see which buttons appear and when. Other tests follow the IQ percentage and title as they count
 * up, and the video buttons through a watched or skipped video to the next level. Stored progress
 * changes as soon as the page opens, while the bar and label catch up over the following frames,
 * so the two are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/game_fixture.h"

namespace glyph {
namespace {

using Names = std::vector<std::string>;

// --- the layout by level number ---

struct LayoutCase {
  // Also serves as the test's name suffix, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  int level;
  std::vector<bool> ready;  // the answers to the page's readiness queries, in order
  // Names in the order buildFinish creates the elements, because shownElements returns them that
  // way.
  Names atOnce;
  Names afterReveal;
  const char* offer;  // the button whose idle animation runs once it is in, or null
  bool noThanks;
};

// GoogleTest finds this by overload and prints the case by its name in place of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ResultLayout : public testing::GameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ResultLayout, ShowsTheLevelsButtonsInTime) {
  const LayoutCase& c = GetParam();
  broker->answers.assign(c.ready.begin(), c.ready.end());
  finish->Show(true, c.level, false);

  EXPECT_TRUE(finish->object().activeFlag());
  EXPECT_TRUE(finish->successContent->activeFlag());
  EXPECT_FALSE(finish->failContent->activeFlag());
  EXPECT_EQ(shownElements(), c.atOnce);
  // An answer left in the queue means the page made fewer queries than this level should.
  EXPECT_TRUE(broker->answers.empty()) << "every readiness answer is asked for";
  EXPECT_EQ(broker->crossShows, 1);

  run(0.75f);
  EXPECT_EQ(shownElements(), c.atOnce) << "nothing shows before 0.8 s";
  // Now 1.25 s after opening: the reveal has begun and the buttons have finished growing, so the
  // scales below are exactly one.
  run(0.5f);
  EXPECT_EQ(shownElements(), c.afterReveal);
  for (const std::string& shown : c.afterReveal) EXPECT_EQ(element(shown.c_str()).localScale(), eng::Vec3::one());
  if (c.offer) {
    EXPECT_TRUE(animating(c.offer));
  }

  // The three runs add up to 3.05 s, just past the 3 s wait for the button that declines an offer.
  run(1.8f);
  EXPECT_EQ(element("nothanksbtn").activeFlag(), c.noThanks);
}

const Names kLogoNext{"right logo", "nextlevelbtn"};

// The ready list also fixes how many queries a level makes. Level 30 asks about the special level
// first and, when refused, about the IQ video, so {false, true} leads to the IQ offer and {false,
// false} to the plain button. Levels 5, 7 and 15 ask nothing, and level 10 falls back to the plain
// button after one refusal.
INSTANTIATE_TEST_SUITE_P(
    Levels, ResultLayout,
    ::testing::Values(
        LayoutCase{"level5Bonus", 5, {}, {"right logo"}, {"right logo", "nextlevelbonus"}, nullptr, false},
        LayoutCase{"level15Bonus", 15, {}, {"right logo"}, {"right logo", "nextlevelbonus"}, nullptr, false},
        LayoutCase{"level10Special",
                   10,
                   {true},
                   {"special level icon"},
                   {"special level icon", "speciallevelbtn"},
                   "speciallevelbtn",
                   true},
        LayoutCase{"level10NoVideo", 10, {false}, {"right logo"}, kLogoNext, nullptr, false},
        LayoutCase{"level30Special",
                   30,
                   {true},
                   {"special level icon"},
                   {"special level icon", "speciallevelbtn"},
                   "speciallevelbtn",
                   true},
        LayoutCase{
            "level30Iq", 30, {false, true}, {"right logo"}, {"right logo", "+IQ 30% video"}, "+IQ 30% video", true},
        LayoutCase{"level30Neither", 30, {false, false}, {"right logo"}, kLogoNext, nullptr, false},
        LayoutCase{"level9Iq", 9, {true}, {"right logo"}, {"right logo", "+IQ 30% video"}, "+IQ 30% video", true},
        LayoutCase{"level7Plain", 7, {}, {"right logo"}, kLogoNext, nullptr, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

using ResultPage = testing::GameTest;

TEST_F(ResultPage, OffersStayStillUntilTheyAreIn) {
  broker->answers = {true};
  finish->Show(true, 10, false);
  EXPECT_EQ(element("speciallevelbtn").localScale(), (eng::Vec3{0, 0, 0}));
  EXPECT_FALSE(animating("speciallevelbtn"));
  // At 1.0 s the button is between its appearance at 0.8 s and its full size. The idle animation
  // must wait, and is expected to run by 1.3 s.
  run(1.0f);
  EXPECT_FALSE(animating("speciallevelbtn")) << "still growing";
  run(0.3f);
  EXPECT_TRUE(animating("speciallevelbtn"));
}

TEST_F(ResultPage, FailureShowsTheFailButtonGrowingIn) {
  finish->setCurrIqProgress(45);
  finish->Show(false, 7, false);
  // The slider runs from 0 to 1 while progress is stored in percent, so 45 is shown as 0.45.
  EXPECT_FLOAT_EQ(finish->progress->value(), 0.45f) << "the bar shows the progress as it stands";
  EXPECT_EQ(percent(), "45%");
  EXPECT_FALSE(finish->successContent->activeFlag());
  EXPECT_TRUE(finish->failContent->activeFlag());
  EXPECT_EQ(failButton().localScale(), (eng::Vec3{0, 0, 0}));
  run(1.0f);
  EXPECT_GT(failButton().localScale().x, 0.0f);
  run(0.3f);
  EXPECT_EQ(failButton().localScale(), eng::Vec3::one());
  EXPECT_EQ(finish->currIqProgress(), 45) << "a failure earns nothing";
}

TEST_F(ResultPage, ShowsTheCurrentTitle) {
  // Titles count from zero: index 1 picks the second entry of both the title and the icon list in
  // the fixture.
  finish->setCurrTitleIndex(1);
  finish->Show(true, 7, false);
  EXPECT_EQ(finish->tileName->text(), "Thinker");
  EXPECT_EQ(finish->tileIcon->sprite().texture, "emoji:🦉");
}

TEST_F(ResultPage, NoThanksRevealedAfterThreeSecondsMovesOn) {
  broker->answers = {true};
  finish->Show(true, 10, false);
  run(2.9f);
  EXPECT_FALSE(element("nothanksbtn").activeFlag());
  run(0.2f);
  ASSERT_TRUE(element("nothanksbtn").activeFlag());
  auto* noThanks = element("nothanksbtn").get<eng::UiButton>();
  // Exactly one listener, so that one click moves on by one level.
  EXPECT_EQ(noThanks->listenerCount(), 1u);

  noThanks->click();
  // The game itself is still at level 1, whatever level number the page was given, so moving on
  // leads to 2.
  EXPECT_EQ(game->LevelId_show(), 2);
  EXPECT_FALSE(finish->object().activeFlag()) << "the next level hides the page";
}

TEST_F(ResultPage, ANewOfferRestartsTheNoThanksWait) {
  broker->otherwise = true;
  finish->Show(true, 10, false);
  run(2.0f);
  // The first wait would end at 3 s and the second ends at 5 s. The check at 4 s tells them apart,
  // and the one at 5.1 s shows that the second wait still runs.
  finish->Show(true, 20, false);
  run(2.0f);
  EXPECT_FALSE(element("nothanksbtn").activeFlag()) << "the first wait was cancelled";
  run(1.1f);
  EXPECT_TRUE(element("nothanksbtn").activeFlag());
}

// --- the IQ progress ---

struct ProgressCase {
  const char* name;
  int start;
  // Index of the title held before the page opens; storedTitle is the one expected after it.
  int title;
  bool special;
  Names labels;  // every text the percentage label shows, in order
  int stored;
  int storedTitle;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class IqProgress : public testing::GameTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(IqProgress, CountsUpAndLevelsUpAtOneHundred) {
  const ProgressCase& c = GetParam();
  finish->setCurrIqProgress(c.start);
  finish->setCurrTitleIndex(c.title);
  finish->Show(true, 7, c.special);

  EXPECT_EQ(finish->currIqProgress(), c.stored) << "stored as the page opens, before the bar moves";
  EXPECT_EQ(finish->currTitleIndex(), c.storedTitle);
  EXPECT_EQ(finish->tileName->text(), finish->allTitles[static_cast<std::size_t>(c.title)])
      << "the new title shows only once the bar is full";

  // Starts with the label as the page opens, then takes one frame at a time and notes each change,
  // so a skipped or repeated percentage shows up in the list.
  Names seen{percent()};
  float peak = finish->progress->value();
  // 200 frames are about 3.3 s, long enough for the longest count in the table to finish.
  for (int i = 0; i < 200; ++i) {
    frame();
    if (percent() != seen.back()) seen.push_back(percent());
    peak = std::max(peak, finish->progress->value());
  }
  EXPECT_EQ(seen, c.labels);
  // At the last title the index cannot rise, so a level-up there shows only as progress falling:
  // from 95 to 0 with the title still 2.
  const bool levelUp = c.storedTitle != c.title || c.stored < c.start;
  // Within a percent: a full bar drops to 0 in the very frame it lands.
  EXPECT_NEAR(peak, levelUp ? 1.0f : static_cast<float>(c.stored) / 100.0f, 0.01f)
      << "the bar rises to where the label counts, full before a level-up";
  // Checked again after the animation, which must not add the gain a second time.
  EXPECT_EQ(finish->currIqProgress(), c.stored);
  EXPECT_EQ(finish->currTitleIndex(), c.storedTitle);
  EXPECT_FLOAT_EQ(finish->progress->value(), static_cast<float>(c.stored) / 100.0f);
  EXPECT_EQ(finish->tileName->text(), finish->allTitles[static_cast<std::size_t>(c.storedTitle)]);
  EXPECT_FLOAT_EQ(finish->progressDesp->object().localRotation(), 0.0f) << "the rock ends upright";
}

// A normal level adds 5 and a special one 30, and reaching 100 carries the rest over to the next
// title. So 95 + 5 gives 0 with title 1, 80 + 30 = 110 gives 10 with title 1, and 94 + 5 = 99
// stays below the limit and keeps title 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, IqProgress,
    ::testing::Values(ProgressCase{"from95", 95, 0, false, {"95%", "96%", "97%", "98%", "99%", "100%", "0%"}, 0, 1},
                      ProgressCase{"from80Special",
                                   80,
                                   0,
                                   true,
                                   {"80%", "81%", "82%", "83%", "84%", "85%", "86%", "87%", "88%", "89%",  "90%",
                                    "91%", "92%", "93%", "94%", "95%", "96%", "97%", "98%", "99%", "100%", "0%",
                                    "1%",  "2%",  "3%",  "4%",  "5%",  "6%",  "7%",  "8%",  "9%",  "10%"},
                                   10,
                                   1},
                      ProgressCase{"from94", 94, 0, false, {"94%", "95%", "96%", "97%", "98%", "99%"}, 99, 0},
                      // The count of 30 outlasts the bar: the label still rises one by one to the end.
                      ProgressCase{"from10Special",
                                   10,
                                   0,
                                   true,
                                   {"10%", "11%", "12%", "13%", "14%", "15%", "16%", "17%", "18%", "19%", "20%",
                                    "21%", "22%", "23%", "24%", "25%", "26%", "27%", "28%", "29%", "30%", "31%",
                                    "32%", "33%", "34%", "35%", "36%", "37%", "38%", "39%", "40%"},
                                   40,
                                   0},
                      ProgressCase{"lastTitle", 95, 2, false, {"95%", "96%", "97%", "98%", "99%", "100%", "0%"}, 0, 2}),
    [](const ::testing::TestParamInfo<ProgressCase>& p) { return std::string(p.param.name); });

// Progress is held within 0 to 100. The title index is held within 0 to 2, as the fixture supplies
// three titles.
TEST_F(ResultPage, StoredValuesAreClamped) {
  finish->setCurrIqProgress(150);
  EXPECT_EQ(finish->currIqProgress(), 100);
  finish->setCurrIqProgress(-5);
  EXPECT_EQ(finish->currIqProgress(), 0);
  finish->setCurrTitleIndex(99);
  EXPECT_EQ(finish->currTitleIndex(), 2);
  finish->setCurrTitleIndex(-1);
  EXPECT_EQ(finish->currTitleIndex(), 0);
}

// --- the video buttons ---

class IqVideo : public testing::GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IqVideo, EitherWayLeavesThroughTheNextLevelButton) {
  const bool watched = GetParam();
  broker->answers = {true};
  finish->Show(true, 9, false);  // +5
  // Two seconds in, the wait for the declining button is still pending. It would end at 3 s,
  // inside the 2 s run after the video.
  run(2.0f);
  broker->answers = {true, true};  // the button's silent check, then the facade's own
  finish->On30IQClick();
  EXPECT_EQ(broker->rewardShows, 1);
  EXPECT_EQ(videoClicks(), Names{"IA_boost"});

  broker->finishVideo(watched);
  EXPECT_FALSE(element("+IQ 30% video").activeFlag());
  EXPECT_FALSE(element("nothanksbtn").activeFlag());
  // The way out is put back to zero size and grows in again, the same for a watched and a skipped
  // video.
  EXPECT_EQ(element("nextlevelbtn").localScale(), (eng::Vec3{0, 0, 0}));
  run(2.0f);
  EXPECT_TRUE(element("nextlevelbtn").activeFlag());
  EXPECT_EQ(element("nextlevelbtn").localScale(), eng::Vec3::one());
  EXPECT_FALSE(element("nothanksbtn").activeFlag()) << "the pending reveal was cancelled";
  // Progress starts at 0 and the level earns 5. Watching adds 30 more, which makes 35; skipping
  // leaves 5.
  EXPECT_EQ(finish->currIqProgress(), watched ? 35 : 5);
}

INSTANTIATE_TEST_SUITE_P(Watched, IqVideo, ::testing::Bool());

class SpecialVideo : public testing::GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpecialVideo, LeadsToTheSpecialLevelOnlyWhenWatched) {
  const bool watched = GetParam();
  broker->answers = {true};
  finish->Show(true, 10, false);
  // As with the IQ button, two answers are needed before the video is shown: one for the button's
  // check and one for the facade.
  broker->answers = {true, true};
  finish->OnSpecialLevelClick();
  EXPECT_EQ(broker->rewardShows, 1);
  broker->finishVideo(watched);
  // Both outcomes move on to level 2. The video decides only whether that level is played as a
  // special one.
  EXPECT_EQ(game->LevelId_show(), 2);
  EXPECT_EQ(game->currIsNormal(), !watched);
  EXPECT_EQ(videoClicks(), Names{"special_level"});
}

INSTANTIATE_TEST_SUITE_P(Watched, SpecialVideo, ::testing::Bool());

TEST_F(ResultPage, WithoutAVideoTheOfferButtonsOnlyLogTheirClick) {
  // With the queue empty, this answer goes to every readiness query, so neither click can start a
  // video. The clicks are still recorded, in order, and no reward callback may be left waiting.
  broker->otherwise = false;
  finish->OnSpecialLevelClick();
  finish->On30IQClick();
  EXPECT_EQ(broker->rewardShows, 0);
  EXPECT_FALSE(ads->rewardCallbackPending());
  EXPECT_EQ(videoClicks(), (Names{"special_level", "IA_boost"}));
  EXPECT_EQ(game->LevelId_show(), 1);
}

}  // namespace
}  // namespace glyph

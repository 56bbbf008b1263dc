/*
 * Drives a GameManager through whole frames of a headless GameScene and checks what a player, the
 * store and the event log would see. Each test builds its own scene, seeds stored values through
 * the options if it needs them, and runs one frame so that the controller starts before anything
 * is asserted. It then calls the handlers directly and reads labels, active flags, logged events
 * and the counters kept by the test levels and the scripted broker. Delays are tested from both
 * sides, just before and just after they are due.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/level_index.h"
#include "platform/gfx/particle_burst.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/core/game_scene.h"

namespace glyph::testing {
namespace {

// An attribute that is absent or not a 32-bit integer gives -9999, a value no test expects, so the
// comparison fails with a visible number instead of a null dereference.
int intParam(const FireBaseEvent& e, std::string_view name) {
  const EventParamValue* v = e.attributes.find(name);
  const std::int32_t* i = v ? v->getIf<std::int32_t>() : nullptr;
  return i ? *i : -9999;
}

std::string stringParam(const FireBaseEvent& e, std::string_view name) {
  return std::string(e.attributes.stringOf(name));
}

// Returns -1 when no level of the list is active, which the tests use to show that the other list
// is wholly off.
int activeIndex(const std::vector<TestLevel*>& levels) {
  int found = -1;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i]->object().activeFlag()) found = static_cast<int>(i);
  return found;
}

TEST(GameManagerStart, FreshInstallPlaysTheFirstNormalLevel) {
  GameScene s;
  // The start happens in this first frame.
  s.frame();
  EXPECT_EQ(GameManager::Instance, s.game);
  EXPECT_EQ(s.normal[0]->inits, 1);
  EXPECT_EQ(activeIndex(s.normal), 0);
  EXPECT_EQ(activeIndex(s.special), -1);
  EXPECT_EQ(s.levelLabel->text(), "LEVEL 1");
  EXPECT_EQ(s.scoreLabel->text(), "0");
  EXPECT_TRUE(s.game->music());
  EXPECT_TRUE(s.game->vibrate());
  // -1 means that no special level has been entered, so the first one entered is index 0.
  EXPECT_EQ(s.game->specialLevelId(), -1);
  EXPECT_EQ(s.engine.sound().currentPlaylist(), std::optional<std::string>("bgm"));
  EXPECT_FALSE(s.game->HintBtn->activeFlag()) << "the level start hides the hint button";
  auto starts = s.events("game_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(intParam(starts[0], "stage"), 1);
}

TEST(GameManagerStart, ContinuesStoredProgressAndClampsAnIndexPastTheList) {
  struct Case {
    int normalIndex, specialIndex, currIsNormal;
    bool expectNormal;
    int expectIndex;
  };
  // The rows suppose three normal and two special levels: a stored 9 comes down to 2 and a stored
  // 7 to 1, the last of each list.
  const Case cases[] = {
      {1, -1, 1, true, 1},
      {9, -1, 1, true, 2},  // left by a version with more levels
      {0, 1, 0, false, 1},
      {0, 7, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "normal " << c.normalIndex << " special " << c.specialIndex);
    // The callback runs inside the GameScene constructor, before the controller exists, so these
    // values are found as if left by an earlier session. That also makes capturing the loop
    // variable by reference sound.
    GameScene s({.stored = [&](eng::KeyValueStore& kv) {
      kv.setInt(GameManager::kNormalLevelIdKey, c.normalIndex);
      kv.setInt(GameManager::kSpecialLevelIdKey, c.specialIndex);
      kv.setInt(GameManager::kCurrIsNormalKey, c.currIsNormal);
      kv.setInt(GameManager::kLevelIdShowKey, 7);
      kv.setInt(GameManager::kScoreKey, 60);
    }});
    s.frame();
    EXPECT_EQ(activeIndex(c.expectNormal ? s.normal : s.special), c.expectIndex);
    EXPECT_EQ(activeIndex(c.expectNormal ? s.special : s.normal), -1);
    EXPECT_EQ(s.levelLabel->text(), "LEVEL 7");
    EXPECT_EQ(s.scoreLabel->text(), "60");
    EXPECT_EQ(intParam(s.events("game_start").at(0), "stage"), 7) << "the scene start logs the shown number";
  }
}

TEST(GameManagerOutcome, SuccessAddsTenAndOpensTheResultPageOneSecondLater) {
  GameScene s;
  s.frame();
  // These two seconds of play are the time that the finish event reports below.
  s.run(2.0f);
  s.game->OnSuccess(false);
  EXPECT_EQ(s.game->score(), 10);
  EXPECT_EQ(s.scoreLabel->text(), "10");
  EXPECT_EQ(s.sounds("success"), 1);
  EXPECT_TRUE(s.effect->isPlaying());

  // Looks at 0.875 and then 1.125 seconds after the success, on either side of the one-second
  // delay, so the test does not hang on the exact frame.
  s.run(0.875f);
  EXPECT_FALSE(s.finish->object().activeFlag());
  s.run(0.25f);
  EXPECT_TRUE(s.finish->object().activeFlag());
  EXPECT_TRUE(s.successContent->activeFlag());
  EXPECT_FALSE(s.failContent->activeFlag());
  ASSERT_EQ(s.broker->crossShownIn.size(), 1u) << "the result page shows the cross-promotion";
  EXPECT_EQ(s.broker->crossShownIn[0], s.game->CrossContainer);

  auto finishes = s.events("game_finish");
  ASSERT_EQ(finishes.size(), 1u);
  const FireBaseEvent& e = finishes[0];
  std::vector<std::string> names;
  // Collected in iteration order, so the order of the attributes is checked along with their
  // names.
  for (const auto& [name, value] : e.attributes) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"stage", "time", "result", "star_numbers"}));
  EXPECT_EQ(intParam(e, "stage"), 1);
  // The type matters too: time is logged as a float while stage is an integer.
  ASSERT_NE(e.attributes.find("time")->getIf<float>(), nullptr);
  EXPECT_FLOAT_EQ(*e.attributes.find("time")->getIf<float>(), 2.0f);
  EXPECT_EQ(stringParam(e, "result"), "success");
  EXPECT_EQ(intParam(e, "star_numbers"), 5);

  s.game->OnSuccess(true);
  EXPECT_EQ(s.game->score(), 20) << "a special level scores the same";
}

TEST(GameManagerOutcome, ErrorScoresNothingAndOpensTheFailedPageHalfASecondLater) {
  GameScene s;
  s.frame();
  // Has to exist before OnError, as it is there to catch the line logged during that call.
  eng::LogCapture log(s.engine.log());
  s.game->OnError();
  EXPECT_EQ(s.game->score(), 0);
  EXPECT_EQ(s.sounds("fail"), 1);
  EXPECT_TRUE(log.contains("sorry, you lose"));
  // The checks fall at 0.375 and 0.625 seconds, on either side of the half-second delay.
  s.run(0.375f);
  EXPECT_FALSE(s.finish->object().activeFlag());
  s.run(0.25f);
  EXPECT_TRUE(s.finish->object().activeFlag());
  EXPECT_TRUE(s.failContent->activeFlag());
  EXPECT_FALSE(s.successContent->activeFlag());
  auto finishes = s.events("game_finish");
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(stringParam(finishes[0], "result"), "fail");
  EXPECT_EQ(intParam(finishes[0], "star_numbers"), 0);
}

TEST(GameManagerLevels, NextNormalReleasesAdvancesAndLogsTheListIndex) {
  GameScene s;
  s.frame();
  s.game->OnSuccess(false);
  // Long enough for the result page to open, so that finding it closed and the cross-promotion
  // hidden afterwards says something about OnNextNormal.
  s.run(1.5f);
  s.game->OnNextNormal();
  EXPECT_EQ(s.normal[0]->releases, 1);
  EXPECT_EQ(s.normal[1]->inits, 1);
  EXPECT_EQ(activeIndex(s.normal), 1);
  EXPECT_EQ(s.game->normalLevelId(), 1);
  // The shown number counts from 1 and the list index from 0, hence 2 beside 1.
  EXPECT_EQ(s.game->LevelId_show(), 2);
  EXPECT_EQ(s.levelLabel->text(), "LEVEL 2");
  EXPECT_FALSE(s.finish->object().activeFlag());
  EXPECT_EQ(s.broker->crossHides, 1);
  auto starts = s.events("game_start");
  ASSERT_EQ(starts.size(), 2u);
  // Both events carry 1, for different reasons: the scene start logged the shown number 1, this
  // one the list index of the second level.
  EXPECT_EQ(intParam(starts[1], "stage"), 1) << "GoToLevel logs the index within its list";
}

TEST(GameManagerLevels, GoingOnPastTheLastLevelPlaysARandomEarlierOne) {
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    // Begins on the last level, so the next step is already past the end.
    GameScene s({.normalLevels = count,
                 .stored = [&](eng::KeyValueStore& kv) { kv.setInt(GameManager::kNormalLevelIdKey, count - 1); }});
    s.frame();
    s.game->OnNextNormal();
    const int index = s.game->normalLevelId();
    EXPECT_GE(index, 0);
    // With three levels the draw is from 0 and 1, leaving out the level just played. With one
    // level count - 2 is -1, and max turns that into the only index there is.
    EXPECT_LE(index, std::max(0, count - 2));
    EXPECT_EQ(activeIndex(s.normal), index);
    // A single level is started a second time; with three, the level drawn has not been played
    // before in this scene.
    EXPECT_EQ(s.normal[static_cast<std::size_t>(index)]->inits, count == 1 ? 2 : 1);
  }
}

TEST(LevelIndex, WrapsToEveryEarlierLevelButTheLast) {
  // The fixed seed gives the same draws on every run, so the counts below cannot fail by chance.
  GameRng rng(5);
  // An index inside the list comes back unchanged; a list of one and an empty list both give 0.
  EXPECT_EQ(wrapLevelIndex(2, 5, rng), 2);
  EXPECT_EQ(wrapLevelIndex(1, 1, rng), 0);
  EXPECT_EQ(wrapLevelIndex(3, 0, rng), 0);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 400; ++i) {
    const int v = wrapLevelIndex(4, 4, rng);
    // Assertions that end the test, because the value is used as an index right after.
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 2);
    ++seen[static_cast<std::size_t>(v)];
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  // Clamping, used for stored progress, goes to the nearest end of the list and draws nothing.
  EXPECT_EQ(clampLevelIndex(-1, 3), 0);
  EXPECT_EQ(clampLevelIndex(8, 3), 2);
}

// The shown number runs through both lists: normal 1 shows 1, special 0 shows 2, special 1 shows 3
// and normal 2 shows 4. The normal index stays at 1 during the specials, which is why play resumes
// at 2.
TEST(GameManagerLevels, SpecialLevelsStartAtZeroAndNormalPlayResumesAfterThem) {
  GameScene s({.stored = [](eng::KeyValueStore& kv) { kv.setInt(GameManager::kNormalLevelIdKey, 1); }});
  s.frame();
  s.game->OnNextSpecial();
  EXPECT_EQ(s.normal[1]->releases, 1);
  EXPECT_EQ(s.game->specialLevelId(), 0);
  EXPECT_FALSE(s.game->currIsNormal());
  EXPECT_EQ(activeIndex(s.special), 0);
  EXPECT_EQ(s.game->currentLevel(), s.special[0]);

  s.game->OnNextSpecial();
  EXPECT_EQ(s.special[0]->releases, 1);
  EXPECT_EQ(activeIndex(s.special), 1);

  s.game->OnNextNormal();
  EXPECT_EQ(s.special[1]->releases, 1);
  EXPECT_EQ(activeIndex(s.normal), 2) << "the normal sequence goes on after the level before the specials";
  EXPECT_EQ(s.game->LevelId_show(), 4) << "every level entered forward counts";
}

TEST(GameManagerLevels, RestartKeepsTheShownNumberAndTheScore) {
  GameScene s({.stored = [](eng::KeyValueStore& kv) {
    kv.setInt(GameManager::kNormalLevelIdKey, 2);
    kv.setInt(GameManager::kLevelIdShowKey, 12);
  }});
  s.frame();
  s.game->OnSuccess(false);
  s.game->OnRestartClick();
  EXPECT_EQ(s.normal[2]->releases, 1);
  // One start from the first frame and one from the restart.
  EXPECT_EQ(s.normal[2]->inits, 2);
  EXPECT_EQ(s.game->LevelId_show(), 12);
  EXPECT_EQ(s.game->score(), 10);
  EXPECT_EQ(s.game->normalLevelId(), 2);
  // The restart logs the list index 2, not the shown 12.
  EXPECT_EQ(intParam(s.events("game_start").back(), "stage"), 2);
}

TEST(GameManagerLevels, ARestartBeforeTheResultPageOpensCancelsIt) {
  struct Case {
    const char* outcome;
    void (*end)(GameManager&);
    // One second for a success and half a second for a failure, so 0.5 and 0.25 both fall before
    // the page is due.
    float restartAfter;  // within the outcome's delay
  } cases[] = {
      {"success", [](GameManager& g) { g.OnSuccess(false); }, 0.5f},
      {"failure", [](GameManager& g) { g.OnError(); }, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    GameScene s;
    s.frame();
    c.end(*s.game);
    s.run(c.restartAfter);
    s.game->OnRestartClick();
    // Outlasts both delays, so an opening that was still pending would have happened by now.
    s.run(2.0f);
    EXPECT_FALSE(s.finish->object().activeFlag()) << "the page opened over the restarted board";
    EXPECT_EQ(s.game->LevelId_show(), 1);
    EXPECT_EQ(activeIndex(s.normal), 0);

    // The restarted level ends in its turn and its own page opens.
    s.game->OnSuccess(false);
    s.run(1.5f);
    EXPECT_TRUE(s.finish->object().activeFlag());
  }
}

// Progress kept at the top of the int range stays there: a score or level
// number that wrapped would show negative and break the level order.
TEST(GameManagerLevels, CountersAtTheTopOfTheirRangeStayThere) {
  constexpr int kTop = std::numeric_limits<int>::max();
  GameScene s({.stored = [](eng::KeyValueStore& kv) {
    // Ten points would go 5 past the maximum; the score has to stop at it.
    kv.setInt(GameManager::kScoreKey, kTop - 5);
    kv.setInt(GameManager::kLevelIdShowKey, kTop);
    // Adding one to this index would overflow, so the step to the next special level must still
    // end within the list.
    kv.setInt(GameManager::kSpecialLevelIdKey, kTop);
  }});
  s.frame();
  s.game->OnSuccess(false);
  EXPECT_EQ(s.game->score(), kTop);
  s.game->OnNextNormal();
  EXPECT_EQ(s.game->LevelId_show(), kTop);
  EXPECT_EQ(s.levelLabel->text(), "LEVEL " + std::to_string(kTop));
  s.game->OnNextSpecial();
  EXPECT_EQ(s.game->LevelId_show(), kTop);
  const int index = s.game->specialLevelId();
  EXPECT_GE(index, 0) << "past the list, an earlier level of it";
  EXPECT_LT(index, static_cast<int>(s.special.size()));
  EXPECT_EQ(activeIndex(s.special), index);
}

// --- the hint button ---

class HintCountdown : public ::testing::Test {
 protected:
  // The first frame starts the level, which hides the button and begins the countdown. The
  // position is read while no slide is running, so it is the one the button must come back to.
  void SetUp() override {
    s.frame();
    rest = s.hintRect->anchorOffset();
  }
  // The broker records each question whether a video is ready, so the length of that record is the
  // number of times the controller has asked.
  std::size_t polls() const { return s.broker->rewardQueries.size(); }

  GameScene s;
  eng::Vec3 rest;
};

// Looks at 4.5, 5.5 and 10.5 seconds, half a second clear of each multiple of five.
TEST_F(HintCountdown, AsksEveryFiveSecondsWhileNoVideoIsReady) {
  s.run(4.5f);
  EXPECT_EQ(polls(), 0u);
  s.run(1.0f);
  EXPECT_EQ(polls(), 1u);
  s.run(5.0f);
  EXPECT_EQ(polls(), 2u);
  EXPECT_FALSE(s.game->HintBtn->activeFlag());
}

TEST_F(HintCountdown, StandsStillWhileGameTimeIsStopped) {
  s.engine.clock().setTimeScale(0);
  // Frames still run here, but game time does not advance; at normal speed 20 seconds would bring
  // several questions.
  s.run(20.0f);
  EXPECT_EQ(polls(), 0u);
  s.engine.clock().setTimeScale(1);
  s.run(5.5f);
  EXPECT_EQ(polls(), 1u);
}

TEST_F(HintCountdown, SlidesTheButtonInOnceAVideoIsReadyAndStopsAsking) {
  s.broker->rewardReady = true;
  // Just past the first question, so the button has appeared and is still close to the start of
  // its slide, no more than 200 to the right of its rest position.
  s.run(5.125f);
  ASSERT_EQ(polls(), 1u);
  EXPECT_TRUE(s.game->HintBtn->activeFlag());
  const float startX = s.hintRect->anchorOffset().x;
  EXPECT_GT(startX, rest.x);
  EXPECT_LE(startX, rest.x + 200);
  s.run(1.0f);
  EXPECT_EQ(s.hintRect->anchorOffset(), rest);
  // Time for two more questions, had the countdown gone on.
  s.run(10.0f);
  EXPECT_EQ(polls(), 1u);
}

TEST_F(HintCountdown, HidingDuringTheSlideLeavesTheButtonAtRest) {
  s.broker->rewardReady = true;
  s.run(5.5f);
  ASSERT_TRUE(s.game->HintBtn->activeFlag());
  // Makes sure the slide is still under way; on a button already at rest the test would prove
  // nothing.
  ASSERT_NE(s.hintRect->anchorOffset(), rest);
  s.game->HidHint();
  EXPECT_FALSE(s.game->HintBtn->activeFlag());
  EXPECT_EQ(s.hintRect->anchorOffset(), rest);
}

// After 4 + 4 seconds the old countdown would have asked. The new one has reached only 4, and asks
// once 5.5 seconds have passed since the level change.
TEST_F(HintCountdown, ANewLevelRestartsTheCountdown) {
  s.run(4.0f);
  s.game->OnNextNormal();
  s.run(4.0f);
  EXPECT_EQ(polls(), 0u);
  s.run(1.5f);
  EXPECT_EQ(polls(), 1u);
}

TEST(GameManagerHint, APressAlwaysCountsAndAVideoAnswersTheLevel) {
  GameScene s;
  s.frame();
  // No video is ready: nothing is shown and the level gets no answer, yet the press is logged and
  // counted below.
  s.game->OnHintClick();
  EXPECT_TRUE(s.broker->shownRewards.empty());
  EXPECT_TRUE(s.normal[0]->hintResults.empty());

  s.broker->rewardReady = true;
  s.game->OnHintClick();
  ASSERT_EQ(s.broker->shownRewards.size(), 1u);
  EXPECT_EQ(s.ads->currentPosition, "hint");
  // The outcome of the video reaches the level as its hint result, false as well as true.
  s.broker->endVideo(false);
  s.game->OnHintClick();
  s.broker->endVideo(true);
  EXPECT_EQ(s.normal[0]->hintResults, (std::vector<bool>{false, true}));

  auto clicks = s.events("game_video_button_click");
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(stringParam(clicks[2], "name"), "hint");
  EXPECT_EQ(intParam(clicks[2], "stage"), 1);
  // Three presses, including the first one that had no video to show.
  EXPECT_EQ(intParam(clicks[2], "times"), 3);

  s.game->OnNextNormal();
  s.game->OnHintClick();
  EXPECT_EQ(intParam(s.events("game_video_button_click").back(), "times"), 1) << "counted per level";
}

// --- settings ---

TEST(GameManagerSettings, MusicAndVibrationSilenceTheirOwnFeedbackOnly) {
  struct Case {
    bool music, vibrate;
  };
  // All four combinations, which shows that neither switch affects the feedback of the other.
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "music " << c.music << " vibrate " << c.vibrate);
    GameScene s({.stored = [&](eng::KeyValueStore& kv) {
      kv.setInt(GameManager::kMusicKey, c.music ? 1 : 0);
      kv.setInt(GameManager::kVibrateKey, c.vibrate ? 1 : 0);
    }});
    s.frame();  // the level start plays the select feedback
    s.normal[0]->vibrateSelection();
    s.game->OnSuccess(false);
    s.game->OnError();
    // Two select sounds: one from the level start and one from vibrateSelection.
    EXPECT_EQ(s.sounds("select"), c.music ? 2 : 0);
    EXPECT_EQ(s.sounds("success"), c.music ? 1 : 0);
    EXPECT_EQ(s.sounds("fail"), c.music ? 1 : 0);
    EXPECT_EQ(s.engine.haptics().mediumImpacts(), c.vibrate ? 2u : 0u);
    EXPECT_EQ(s.engine.sound().currentPlaylist().has_value(), c.music);
  }
}

TEST(GameManagerSettings, SettersStoreOneOrZeroAndSwitchTheMusic) {
  GameScene s;
  s.frame();
  s.game->setMusic(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(s.engine.store().getInt(GameManager::kMusicKey, -1), 0);
  EXPECT_FALSE(s.engine.sound().currentPlaylist().has_value());
  s.game->setMusic(true);
  EXPECT_EQ(s.engine.sound().currentPlaylist(), std::optional<std::string>("bgm"));
  // Written behind the setter while the game runs, so this also shows that vibrate() reads the
  // store on each call.
  s.engine.store().setInt(GameManager::kVibrateKey, 2);
  EXPECT_FALSE(s.game->vibrate()) << "only 1 counts as on";
}

}  // namespace
}  // namespace glyph::testing

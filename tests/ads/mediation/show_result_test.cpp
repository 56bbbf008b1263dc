// Every show answers once, with the right value, whatever the unit reports;
// a unit that misbehaves is disposed and replaced. Also the interstitial,
// native and banner forms, and shows that outlive their deployment.
#include <gtest/gtest.h>

#include "tests/ads/mediation/mediation_fixture.h"

namespace glyph {
namespace {

using testing::cfgJson;
using testing::FakeUnit;
using testing::groupJson;
using testing::unitJson;

// Plays what a unit may report once its ad is on screen, and checks what the caller of Show gets
// back. SetUp leaves unit "a" loaded, so a test can show at once; record collects the answers in a
// list, where a second answer would be seen as well as a wrong one. Reports take effect when the
// queue is drained, and time-outs when advance feeds the clock. The later tests cover callbacks
// that re-enter the library, teardown or a new deployment during a show, and the native and banner
// forms.
class ShowResultTest : public testing::MediationFixture {
 public:
  // The base SetUp must come first, since it connects the platform and store that the deployment
  // uses. The time-out of 100 seconds is the one Step::Wait runs out.
  void SetUp() override {
    MediationFixture::SetUp();
    deploy(cfgJson("main_reward", {{"showTimeoutSec", 100}, {"groups", {groupJson({unitJson("a")})}}}));
    ADTrader::inst.Load("main_reward");
    fill("a");
  }

  std::vector<bool> answers;
  // The callback writes to the fixture. A show still open when a test ends is answered by the
  // teardown in TearDown, while the list still exists.
  ADTrader::RewardCallback record() {
    return [this](bool r) { answers.push_back(r); };
  }
};

enum class Step { Reward, Close, Error, Wait };

struct ResultCase {
  const char* name;
  std::vector<Step> steps;  // what the unit reports after the show starts, in order
  // The one answer the whole sequence must give, however many reports follow it.
  bool expected;
  bool replaced;  // the unit is disposed and a fresh one made
};

class ShowResultCaseTest : public ShowResultTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ShowResultCaseTest, AnswersOnceWithTheRightValue) {
  const ResultCase& c = GetParam();
  // Kept as a pointer because unit("a") gives the newest unit of that code, which is another one
  // after a replacement.
  FakeUnit* shown = &unit("a");
  ADTrader::inst.Show("main_reward", record());
  EXPECT_EQ(shown->showCalls, 1);
  EXPECT_TRUE(answers.empty());
  for (Step step : c.steps) {
    switch (step) {
      case Step::Reward:
        shown->OnVideoReward();
        break;
      case Step::Close:
        shown->OnClose();
        break;
      case Step::Error:
        shown->OnError("show-VideoError");
        break;
      case Step::Wait:
        // Exactly the deployment's showTimeoutSec, so the show is given up in this frame.
        advance(100);
        break;
    }
    // Draining after each step lets one report take full effect before the next, so a second close
    // really arrives after the show has ended.
    drain();
  }
  // An ASSERT, because answers[0] is read further down.
  ASSERT_EQ(answers.size(), 1u);
  // A replaced unit lives until the next frame; read it before then.
  EXPECT_EQ(shown->disposeCalls, c.replaced ? 1 : 0);
  // The old unit is still alive here, so a new unit cannot have the same address and the
  // comparison is reliable.
  EXPECT_EQ(&unit("a") != shown, c.replaced);
  advance(5);  // a unit that failed on screen waits out its first back-off
  // A kept unit has loaded once in SetUp and once after the show, which makes 2. A replacement
  // counts its own loads from 0, so 1 is enough.
  EXPECT_GE(unit("a").loadCalls, c.replaced ? 1 : 2) << "the scene loads again after the show";
  advance(500);  // long after any time-out
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], c.expected);
  EXPECT_FALSE(unit("a").showing());
}

// A reward seen before the end is kept even if the show then errors or times out; one that comes
// after the close changes nothing, as the answer has been given. A unit is replaced after an
// error, a time-out or a report that follows its close, and kept after a clean ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowResultCaseTest,
    ::testing::Values(ResultCase{"RewardThenClose", {Step::Reward, Step::Close}, true, false},
                      ResultCase{"CloseWithoutReward", {Step::Close}, false, false},
                      ResultCase{"RewardAfterClose", {Step::Close, Step::Reward}, false, true},
                      ResultCase{"CloseTwice", {Step::Reward, Step::Close, Step::Close}, true, true},
                      ResultCase{"ErrorWhileShowing", {Step::Error}, false, true},
                      ResultCase{"RewardThenError", {Step::Reward, Step::Error, Step::Close}, true, true},
                      ResultCase{"NeverCloses", {Step::Wait}, false, true},
                      ResultCase{"RewardButNeverCloses", {Step::Reward, Step::Wait, Step::Close}, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShowResultTest, NothingReadyAnswersFalseAtOnce) {
  ADTrader::inst.Show("main_reward", record());
  ADTrader::inst.Show("main_reward", record());
  // The first show is still open and has not answered; the single false belongs to the second.
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "the second show comes while the first is on screen";
  ADTrader::inst.Show("no_such_scene", record());
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  unit("a").OnClose();
  drain();
  // Two refusals plus the answer of the first show, which comes with its close.
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(ShowResultTest, AnAdTheNetworkLetGoIsNotShownAndLoadsAgain) {
  // The unit still holds its loaded ad but now reports itself as not available, which the library
  // has to ask about at the moment of the show.
  unit("a").expired = true;
  ADTrader::inst.Show("main_reward", record());
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(unit("a").showCalls, 0);
  // One load from SetUp and one started by the refused show itself, with no frame in between.
  EXPECT_EQ(unit("a").loadCalls, 2);
  EXPECT_EQ(state(), "loading");
}

TEST_F(ShowResultTest, InterstitialFormCallsItsCloseOnce) {
  int closes = 0;
  // A lambda without parameters selects the interstitial overload of Show.
  ADTrader::inst.Show("main_reward", [&] { ++closes; });
  unit("a").OnClose();
  // Both closes are queued before the drain, so the second is handled when the first has already
  // ended the show.
  unit("a").OnClose();
  drain();
  EXPECT_EQ(closes, 1);
  ADTrader::inst.Show("main_reward", [&] { ++closes; });
  EXPECT_EQ(closes, 2) << "nothing ready: the close comes at once";
}

// The values pushed mark the order of the callbacks, not the answers given. The inner show finds
// nothing ready and calls back at once, so Teardown runs inside a callback, inside Show, inside
// another callback, and the library must survive the return through all of them.
TEST_F(ShowResultTest, ACallbackMayShowAgainOrTearTheLibraryDown) {
  ADTrader::inst.Show("main_reward", [this](bool) {
    answers.push_back(true);
    ADTrader::inst.Show("main_reward", [this](bool) {
      answers.push_back(false);
      ADTrader::inst.Teardown();
    });
  });
  unit("a").OnClose();
  drain();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(state(), "not deployed");
  // A frame after the teardown must pass without trouble.
  advance(1);
}

TEST_F(ShowResultTest, TeardownAnswersFalseAndLaterReportsDoNothing) {
  FakeUnit& shown = unit("a");
  ADTrader::inst.Show("main_reward", record());
  shown.OnVideoReward();
  shown.OnClose();  // still queued when the library goes
  ADTrader::inst.Teardown();
  // False although a reward was reported: the reward was still in the queue and had not been
  // handled.
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  // Runs the reports queued before the teardown; they must not give a second answer.
  drain();
  advance(500);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
}

// The new deployment has no unit "a", yet the show begun under the old one must still deliver its
// reward.
TEST_F(ShowResultTest, AShowOutlivesANewDeployment) {
  FakeUnit& shown = unit("a");
  ADTrader::inst.Show("main_reward", record());
  deploy(cfgJson("main_reward", {{"groups", {groupJson({unitJson("b")})}}}));
  EXPECT_EQ(shown.disposeCalls, 0) << "a unit on screen is never disposed under the player";
  shown.OnVideoReward();
  shown.OnClose();
  drain();
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  advance(1);
  ADTrader::inst.Load("main_reward");
  EXPECT_EQ(unit("b").loadCalls, 1);
}

TEST_F(ShowResultTest, NativeAdIsHandedOutAndEndsByItsDispose) {
  // Both bases declare Dispose, so a single override serves the two of them and passes the call to
  // the counting FakeUnit version.
  struct NativeUnit : FakeUnit, INativeWrapper {
    bool UseCustomUI() const override { return true; }
    void Dispose() override { FakeUnit::Dispose(); }
  };
  struct NativePlatform : testing::FakePlatform {
    std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info) override {
      auto u = std::make_unique<NativeUnit>();
      u->InitUint(info);
      // Keeps the fixture's unit() working for units made here.
      latest[info.code] = u.get();
      return u;
    }
  };
  // The deployed units came from the old platform, so they go before it is replaced.
  ADTrader::inst.Teardown();
  auto native = std::make_unique<NativePlatform>();
  platform = native.get();
  ADUtil::platform = std::move(native);
  deploy(cfgJson("native", {{"groups", {groupJson({unitJson("n")})}}}));
  ADTrader::inst.Load("native");
  fill("n");
  std::shared_ptr<INativeWrapper> held;
  ADTrader::inst.ShowNative("native", [&](std::shared_ptr<INativeWrapper> ad) { held = std::move(ad); });
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->UseCustomUI());
  EXPECT_EQ(state("native"), "showing");
  // Far beyond any show time-out used here, to prove that none applies to a native ad.
  advance(10000);
  EXPECT_EQ(state("native"), "showing") << "a native ad stays until the game lets it go";
  held->Dispose();
  // A second Dispose must have no effect.
  held->Dispose();
  EXPECT_EQ(state("native"), "loading");
  EXPECT_EQ(unit("n").disposeCalls, 0) << "the game's Dispose ends the ad, not the unit";
  ADTrader::inst.Teardown();
  // The unit itself would return true, so what the game holds is a stand-alone handle that
  // outlives the unit and falls back to false.
  EXPECT_FALSE(held->UseCustomUI());
  held->Dispose();

  bool answered = false;
  ADTrader::inst.ShowNative("native", [&](std::shared_ptr<INativeWrapper> ad) {
    answered = true;
    EXPECT_EQ(ad, nullptr);
  });
  EXPECT_TRUE(answered) << "no native ready: nullptr at once";
}

TEST_F(ShowResultTest, BannerFailsOverToTheNextAndHides) {
  deploy(cfgJson("banner",
                 {{"loadTimeoutSec", 20}, {"groups", {groupJson({unitJson("b1"), unitJson("b2", "facebook")})}}}));
  ADTrader::inst.ShowBanner("banner");
  // No Load was called; putting the banner up started it.
  EXPECT_EQ(unit("b1").loadCalls, 1) << "the base banner loads itself when put up unloaded";
  failLoad("b1");
  EXPECT_EQ(unit("b2").loadCalls, 1);
  ADTrader::inst.ShowBanner("banner");
  EXPECT_EQ(unit("b2").loadCalls, 1) << "asking again while one is up changes nothing";
  // 20 seconds is the loadTimeoutSec set above, so b2 is given up and the turn goes back to b1.
  advance(20);  // b2 never fills; b1's back-off is over by then
  EXPECT_EQ(unit("b1").loadCalls, 2);
  EXPECT_TRUE(unit("b1").showing() || unit("b1").loading());
  fill("b1");
  EXPECT_TRUE(unit("b1").showing()) << "a banner put up unloaded shows once it fills";
  ADTrader::inst.HideBanner("banner");
  EXPECT_FALSE(unit("b1").showing());
  EXPECT_NE(state("banner"), "showing");
}

TEST_F(ShowResultTest, ABannerComesDownWithItsDeployment) {
  const nlohmann::json cfg = cfgJson("banner", {{"groups", {groupJson({unitJson("b1")})}}});
  deploy(cfg);
  ADTrader::inst.ShowBanner("banner");
  fill("b1");
  // Taken before the second deploy, after which unit("b1") gives the new unit.
  FakeUnit& old = unit("b1");
  EXPECT_TRUE(old.showing());
  deploy(cfg);
  // Unlike a rewarded show, a banner does not outlive its deployment: it is hidden and disposed at
  // once.
  EXPECT_FALSE(old.showing());
  EXPECT_EQ(old.disposeCalls, 1);
  advance(1);  // the old deployment is gone now, nothing of it on screen
  ADTrader::inst.ShowBanner("banner");
  // Only the address of the old unit is used now, since the unit itself is gone. The new one was
  // made while the old still lived, so the two addresses differ.
  EXPECT_NE(&unit("b1"), &old);
  EXPECT_EQ(unit("b1").loadCalls, 1);
}

}  // namespace
}  // namespace glyph

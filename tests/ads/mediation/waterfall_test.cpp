// Which unit loads when: the waterfall's order, hand-over on error and
// time-out, back-off and its reset, parallel loads and backup requests.
#include <gtest/gtest.h>

#include "tests/ads/mediation/mediation_fixture.h"

namespace glyph {
namespace {

using testing::cfgJson;
using testing::groupJson;
using testing::unitJson;
using Codes = std::vector<std::string>;

// Checks which units are asked to load, and when, by reading the "ad_request" records through
// requested(). That call returns only the codes added since the last one, so each check also
// clears the way for the next, and a bare call throws earlier requests away. Units then fill or
// fail by report, or time out as advance moves the clock. The tests cover the order down the
// groups, back-off, several loads at once, weighted draws and the setting up of networks.
class WaterfallTest : public testing::MediationFixture {};

// Two groups: the first ordered by priority (b before a), then c as backup.
nlohmann::json threeUnits(nlohmann::json extra = nlohmann::json::object()) {
  // The first back-off of 60 seconds is longer than the two time-outs of 10 that the tests run
  // through, so a failed unit does not come back while the later ones are tried.
  nlohmann::json scene = {
      {"groups",
       {groupJson({unitJson("a", "google", 1), unitJson("b", "facebook", 5)}), groupJson({unitJson("c", "ttads")})}},
      {"loadTimeoutSec", 10},
      {"backoff", {{"firstSec", 60}}}};
  // Merged at the top level: an extra field replaces the whole value of the same name.
  scene.update(extra);
  return cfgJson("main_reward", scene);
}

enum class Failure { Error, TimeOut };

struct HandOverCase {
  const char* name;
  Failure how;
};

class WaterfallHandOverTest : public WaterfallTest, public ::testing::WithParamInterface<HandOverCase> {
 protected:
  // The code matters only for an error. A time-out moves the clock by exactly loadTimeoutSec and
  // hits whichever unit is loading.
  void failCurrent(const std::string& code) {
    if (GetParam().how == Failure::Error) {
      failLoad(code);
    } else {
      advance(10.0);
    }
  }
};

TEST_P(WaterfallHandOverTest, GoesDownTheWaterfallOneUnitAtATime) {
  deploy(threeUnits());
  EXPECT_TRUE(requested().empty()) << "nothing loads before the scene is asked for";
  ADTrader::inst.Load("main_reward");
  // Priority decides and not the listing: b has 5 and a has 1, so b goes first although it is
  // written second.
  EXPECT_EQ(requested(), Codes{"b"});
  failCurrent("b");
  EXPECT_EQ(requested(), Codes{"a"});
  failCurrent("a");
  EXPECT_EQ(requested(), Codes{"c"});
  // requested() moves an index and leaves the records in place, so the whole history can be read
  // again here.
  for (const AdDataRecord& r : records) {
    if (r.strEvent == "ad_request") {
      EXPECT_EQ(r.reason, r.unit == "c" ? "backup" : "") << "only a unit of a later group is a backup request";
    }
  }
  fill("c");
  EXPECT_TRUE(ADTrader::inst.IsAvaiable("main_reward"));
  EXPECT_TRUE(requested().empty());
  // b and a timed out; c filled in time, which makes 2.
  if (GetParam().how == Failure::TimeOut) {
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.strEvent == "ad_timeout"; }),
              2);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterfallHandOverTest,
                         ::testing::Values(HandOverCase{"Error", Failure::Error},
                                           HandOverCase{"TimeOut", Failure::TimeOut}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WaterfallTest, ALateFillAfterTheTimeOutStillCounts) {
  deploy(threeUnits());
  ADTrader::inst.Load("main_reward");
  requested();
  advance(10.0);
  EXPECT_EQ(requested(), Codes{"a"});
  // By now a is the unit loading. The time-out passed the turn on but did not cancel b, so its
  // fill makes the scene ready.
  fill("b");  // b answers after all
  EXPECT_TRUE(ADTrader::inst.IsAvaiable("main_reward"));
}

struct BackoffCase {
  const char* name;
  bool resetOnSuccess;
  // Seconds from each failure to the next request, with one fill after the
  // third failure.
  std::vector<double> waits;
};

class BackoffTest : public WaterfallTest, public ::testing::WithParamInterface<BackoffCase> {};

// The wait starts at 2 seconds and triples up to the cap: 2, then 6, then 18 cut to 10. Each wait
// is checked from both sides, with no request half a second before its end and one at its end.
TEST_P(BackoffTest, WaitsGrowToTheCap) {
  const BackoffCase& c = GetParam();
  deploy(
      cfgJson("main_reward",
              {{"groups", {groupJson({unitJson("a")})}},
               {"backoff", {{"firstSec", 2}, {"factor", 3}, {"capSec", 10}, {"resetOnSuccess", c.resetOnSuccess}}}}));
  ADTrader::inst.Load("main_reward");
  requested();
  for (std::size_t i = 0; i < c.waits.size(); ++i) {
    // Index 3 is the fourth failure, so the fill falls between the third and the fourth.
    if (i == 3) {
      fill("a");  // a fill, then the loaded ad goes bad
    }
    failLoad("a");
    EXPECT_EQ(state(), "no fill");
    advance(c.waits[i] - 0.5);
    EXPECT_TRUE(requested().empty()) << "failure " << i + 1 << " retried early";
    advance(0.5);
    EXPECT_EQ(requested(), Codes{"a"}) << "failure " << i + 1 << " not retried after " << c.waits[i] << " s";
  }
}

// With the reset, the fill starts the waits over at 2 and 6. Without it the fourth and fifth
// failures stay at the cap of 10.
INSTANTIATE_TEST_SUITE_P(Cases, BackoffTest,
                         ::testing::Values(BackoffCase{"ResetOnSuccess", true, {2, 6, 10, 2, 6}},
                                           BackoffCase{"KeptAfterSuccess", false, {2, 6, 10, 10, 10}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Loading and loaded units share the count of 3. With u1 loaded and u2 and u3 loading it is full;
// when u2 fails, u4 takes its place, and when u1 goes on screen, u5 does.
TEST_F(WaterfallTest, KeepsUpToItsCountLoadingAtOnce) {
  deploy(cfgJson(
      "main_reward",
      {{"keepLoaded", 3},
       {"groups", {groupJson({unitJson("u1"), unitJson("u2"), unitJson("u3"), unitJson("u4"), unitJson("u5")})}}}));
  ADTrader::inst.Load("main_reward");
  EXPECT_EQ(requested(), (Codes{"u1", "u2", "u3"}));
  fill("u1");
  EXPECT_TRUE(requested().empty()) << "a loaded unit still counts";
  failLoad("u2");
  EXPECT_EQ(requested(), Codes{"u4"});
  ADTrader::inst.Show("main_reward", [](bool) {});
  EXPECT_EQ(requested(), Codes{"u5"}) << "a unit on screen does not count";
}

TEST_F(WaterfallTest, AShownUnitLoadsAgainAfterItsClose) {
  deploy(cfgJson("main_reward", {{"groups", {groupJson({unitJson("b")})}}}));
  ADTrader::inst.Load("main_reward");
  fill("b");
  requested();
  ADTrader::inst.Show("main_reward", [](bool) {});
  EXPECT_EQ(unit("b").showCalls, 1);
  // The only unit is on screen, so there is nothing to load until it closes.
  EXPECT_TRUE(requested().empty());
  // Queued ahead of the close, this fill must not mark the ad on screen as ready again.
  unit("b").OnLoaded();  // a fill report of the ad being shown
  unit("b").OnClose();
  drain();
  EXPECT_EQ(requested(), Codes{"b"});
  EXPECT_FALSE(ADTrader::inst.IsAvaiable("main_reward")) << "the same ad is never ready twice";
  fill("b");
  EXPECT_TRUE(ADTrader::inst.IsAvaiable("main_reward"));
}

TEST_F(WaterfallTest, WeightedGroupDrawsFirstPlacesByWeight) {
  const nlohmann::json cfg =
      cfgJson("main_reward", {{"groups",
                               {groupJson({{{"channel", "google"}, {"key", "k1"}, {"code", "heavy"}, {"weight", 3}},
                                           {{"channel", "google"}, {"key", "k2"}, {"code", "light"}, {"weight", 1}},
                                           {{"channel", "google"}, {"key", "k3"}, {"code", "never"}, {"weight", 0}}},
                                          "weight")}}});
  // A fixed seed makes the draws the same on each run, so the shares checked below do not vary by
  // chance.
  ADTrader::inst.SetSeed(7);
  int heavyFirst = 0;
  int neverFirst = 0;
  constexpr int kRounds = 400;
  for (int i = 0; i < kRounds; ++i) {
    // Deploying again in each round gives a fresh draw; one request per round is then that round's
    // first place.
    deploy(cfg);
    ADTrader::inst.Load("main_reward");
    const Codes first = requested();
    ASSERT_EQ(first.size(), 1u);
    heavyFirst += first[0] == "heavy";
    neverFirst += first[0] == "never";
  }
  // The expected share is 3 / (3 + 1 + 0) = 0.75. The tolerance of 0.07 accepts from 272 to 328 of
  // the 400 rounds.
  EXPECT_NEAR(heavyFirst / double(kRounds), 0.75, 0.07);
  EXPECT_EQ(neverFirst, 0) << "weight 0 is tried only after the others";
}

TEST_F(WaterfallTest, SetsUpEachNetworkOnceBeforeItsUnits) {
  nlohmann::json cfg = threeUnits();
  cfg["networks"] = {"engineads", "google"};
  deploy(cfg);
  // The listed networks come first and in their order, then those that only the units name. google
  // is both listed and used by a unit, yet appears once.
  EXPECT_EQ(platform->initOrder, (std::vector<AD_CHANNEL>{AD_CHANNEL::ENGINEADS, AD_CHANNEL::GOOGLE,
                                                          AD_CHANNEL::FACEBOOK, AD_CHANNEL::TTADS}));
  // Units are made in the order of the document, a before b; priority affects loading, not making.
  EXPECT_EQ(platform->made, (Codes{"a", "b", "c"}));
  deploy(cfg);
  // InitMobs adds an entry on each call, so a repeated set-up would raise the size above 4.
  EXPECT_EQ(platform->initOrder.size(), 4u) << "a network already set up is not set up again";
}

}  // namespace
}  // namespace glyph

// When a scene may show: cool-down, a daily cap that holds across a restart
// and resets the next day, country rules, and the state text of each case.
#include <gtest/gtest.h>

#include "ads/mediation/daily_cap.h"
#include "platform/store/sqlite_store.h"
#include "tests/ads/mediation/mediation_fixture.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using testing::cfgJson;
using testing::groupJson;
using testing::unitJson;

// Puts one scene holding a single unit, "a", through the limits on when it may show, and reads the
// outcome from the state text and IsAvaiable. The scene document comes from oneUnit, and showOnce
// plays a whole round of load, fill, show and close. Tests then move the clock, the day or the
// country, or restart on the same store. Reports from the unit pass through the main-thread queue,
// so a test drains it before it reads the state. The country and state tables run on this same
// fixture.
class PacingTest : public testing::MediationFixture {
 public:
  // The extra fields are merged at the top level of the scene, so an extra "groups" would replace
  // the single unit. An empty {} argument arrives as a null json, on which update would throw; the
  // is_object check lets it mean "nothing to add".
  nlohmann::json oneUnit(nlohmann::json extra) {
    nlohmann::json scene = {{"groups", {groupJson({unitJson("a")})}}};
    if (extra.is_object()) scene.update(extra);
    return cfgJson("main_reward", scene);
  }
  // Loads, shows and closes one ad; the answer it gave.
  bool showOnce(bool reward = true) {
    ADTrader::inst.Load("main_reward");
    fill("a");
    std::optional<bool> answer;
    ADTrader::inst.Show("main_reward", [&](bool r) { answer = r; });
    // The reward has to be reported before the close, because the close settles the answer.
    if (reward) unit("a").OnVideoReward();
    unit("a").OnClose();
    drain();
    // A show that never answered counts as false too, so a true result proves both that the
    // callback ran and that the reward got through.
    return answer.value_or(false);
  }
};

TEST_F(PacingTest, CoolDownCountsFromTheLastClose) {
  deploy(oneUnit({{"cooldownSec", 30}}));
  EXPECT_TRUE(showOnce());
  // The close came at clock 0. This step leaves 25 of the 30 seconds to run, and the fill below
  // makes sure that the cool-down alone holds the scene back.
  advance(5);
  fill("a");
  EXPECT_EQ(state(), "cooling down");
  EXPECT_FALSE(ADTrader::inst.IsAvaiable("main_reward"));
  std::optional<bool> answer;
  ADTrader::inst.Show("main_reward", [&](bool r) { answer = r; });
  EXPECT_EQ(answer, false) << "a show during the cool-down answers at once";
  // The count stays at the one from showOnce: the refused show did not reach the unit.
  EXPECT_EQ(unit("a").showCalls, 1);
  // 5 + 25 = 30, exactly the cool-down, so the limit is over at the boundary itself and not just
  // after it.
  advance(25);
  EXPECT_EQ(state(), "ready");
}

// One show before the restart and one after it reach the cap of 2, which works only if the first
// count was read back from the store. The fixture's store is the one thing restart keeps.
TEST_F(PacingTest, DailyCapHoldsAcrossARestartAndResetsTheNextDay) {
  const std::string cfg = oneUnit({{"dailyCap", 2}}).dump();
  deploy(cfg);
  EXPECT_TRUE(showOnce());
  restart(cfg);
  EXPECT_TRUE(showOnce());
  fill("a");
  EXPECT_EQ(state(), "capped");
  restart(cfg);
  EXPECT_EQ(state(), "capped") << "closing and reopening the game keeps the day's count";
  ADTrader::inst.Load("main_reward");
  // The restart made a new platform and a new unit, so this counter starts from 0 and covers the
  // Load just above.
  EXPECT_EQ(unit("a").loadCalls, 0) << "a capped scene loads nothing";
  // The stored text is the day number, a space and the count of shows on that day.
  EXPECT_EQ(store.getString(DailyCap::keyFor("main_reward")), "20000 2");

  // The library's today callback reads this member. No new Load follows: feeding the clock on the
  // new day is enough to take the scene from capped to loading.
  ++day;
  advance(1.0);
  EXPECT_EQ(state(), "loading") << "the next day starts from zero";
  fill("a");
  EXPECT_TRUE(ADTrader::inst.IsAvaiable("main_reward"));
}

TEST_F(PacingTest, DailyCapOutlivesTheStoreFileBeingClosed) {
  // Declared before the store, so the directory is destroyed after it.
  eng::testing::TempDir dir;
  const std::string cfg = oneUnit({{"dailyCap", 1}}).dump();
  auto file = std::make_unique<eng::SqliteStore>(dir / eng::SqliteStore::kFileName, log);
  ADUtil::store = file.get();
  deploy(cfg);
  EXPECT_TRUE(showOnce());
  // The library must let go of the store before file.reset destroys it, as ADUtil::store is a raw
  // pointer.
  ADTrader::inst.Teardown();
  ADUtil::Reset();
  file.reset();  // the game ends

  file = std::make_unique<eng::SqliteStore>(dir / eng::SqliteStore::kFileName, log);
  start("FI");
  // This has to follow start, which points ADUtil::store back at the fixture's memory store.
  ADUtil::store = file.get();
  deploy(cfg);
  EXPECT_EQ(state(), "capped");
  // The file store is a local and dies before the fixture's TearDown runs, so the library is taken
  // down and the pointer cleared here.
  ADTrader::inst.Teardown();
  ADUtil::store = nullptr;
}

// The day is 20000 and the cap 1, so "20000 2 x" would read as capped if the text after the count
// were ignored. A value has to parse as a whole, with a count that is not negative, or the scene
// starts from zero.
TEST_F(PacingTest, AStoredCountThatIsNotOursCountsAsNone) {
  for (const char* stored : {"garbage", "20000", "20000 -3", "20000 2 x", ""}) {
    store.setString(DailyCap::keyFor("main_reward"), stored);
    deploy(oneUnit({{"dailyCap", 1}}));
    ADTrader::inst.Load("main_reward");
    fill("a");
    EXPECT_EQ(state(), "ready") << "stored '" << stored << "'";
  }
}

struct CountryCase {
  const char* name;
  nlohmann::json countries;
  const char* country;
  const char* expected;
};

class CountryTest : public PacingTest, public ::testing::WithParamInterface<CountryCase> {};

TEST_P(CountryTest, RulesAgainstTheCountryGivenAtStart) {
  const CountryCase& c = GetParam();
  // SetUp has already started the library with "FI". Nothing is deployed yet, so resetting ADUtil
  // is enough before starting again with the case's country.
  ADUtil::Reset();
  start(c.country);
  deploy(oneUnit({{"countries", c.countries}}));
  ADTrader::inst.Load("main_reward");
  // A blocked scene does not ask its unit to load, and a fill reported for it would be one nobody
  // requested.
  if (unit("a").loading()) fill("a");
  EXPECT_EQ(state(), c.expected);
  if (std::string(c.expected) != "ready") {
    EXPECT_EQ(unit("a").loadCalls, 0);
  }
}

// Codes match whatever their letter case, on either side: "fi" in the list against "FI", and "FI"
// in the list against "fi". A country that is not known fails an allow list but passes a deny
// list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountryTest,
    ::testing::Values(CountryCase{"NoRules", nlohmann::json::object(), "FI", "ready"},
                      CountryCase{"Allowed", {{"allow", {"fi", "SE"}}}, "FI", "ready"},
                      CountryCase{"NotInAllowList", {{"allow", {"SE"}}}, "FI", "not allowed in this country"},
                      CountryCase{"Denied", {{"deny", {"FI"}}}, "fi", "not allowed in this country"},
                      CountryCase{"NotDenied", {{"deny", {"US"}}}, "FI", "ready"},
                      CountryCase{
                          "UnknownCountryWithAllowList", {{"allow", {"FI"}}}, "", "not allowed in this country"},
                      CountryCase{"UnknownCountryWithDenyList", {{"deny", {"FI"}}}, "", "ready"}),
    [](const auto& test) { return std::string(test.param.name); });

struct StateCase {
  const char* name;
  // A plain function pointer, so the table's lambdas must not capture; they reach the fixture
  // through the argument.
  void (*setUp)(PacingTest&);
  const char* scene;
  const char* expected;
};

class StateTextTest : public PacingTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTextTest, SaysWhyAVideoIsOrIsNotReady) {
  const StateCase& c = GetParam();
  c.setUp(*this);
  EXPECT_EQ(state(c.scene), c.expected);
  // Ties the two answers together: IsAvaiable must be true exactly when the text is "ready".
  EXPECT_EQ(ADTrader::inst.IsAvaiable(c.scene), std::string(c.expected) == "ready");
}

void deployOne(PacingTest& f, nlohmann::json extra) { f.deploy(f.oneUnit(std::move(extra))); }

// Several cases add one step to the one before: deploy gives "not requested", Load gives
// "loading", a fill gives "ready". The broken document is wrapped in std::string because a bare
// literal would be ambiguous between the two deploy overloads.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTextTest,
    ::testing::Values(
        StateCase{"NotDeployed", [](PacingTest&) {}, "main_reward", "not deployed"},
        StateCase{"UnknownScene", [](PacingTest& f) { deployOne(f, {}); }, "hint_reward", "unknown scene"},
        StateCase{"NoUnits",
                  [](PacingTest& f) {
                    f.deploy(cfgJson("main_reward", {{"groups", nlohmann::json::array()}}));
                  },
                  "main_reward", "no units"},
        StateCase{"NotRequested", [](PacingTest& f) { deployOne(f, {}); }, "main_reward", "not requested"},
        StateCase{"Loading",
                  [](PacingTest& f) {
                    deployOne(f, {});
                    ADTrader::inst.Load("main_reward");
                  },
                  "main_reward", "loading"},
        StateCase{"Ready",
                  [](PacingTest& f) {
                    deployOne(f, {});
                    ADTrader::inst.Load("main_reward");
                    f.fill("a");
                  },
                  "main_reward", "ready"},
        StateCase{"NoFill",
                  [](PacingTest& f) {
                    deployOne(f, {});
                    ADTrader::inst.Load("main_reward");
                    f.unit("a").OnError("NoFill");
                    // The error is only queued until this drain; without it the unit would still
                    // be loading.
                    f.drain();
                  },
                  "main_reward", "no fill"},
        StateCase{"Showing",
                  [](PacingTest& f) {
                    deployOne(f, {{"keepLoaded", 2}});
                    ADTrader::inst.Load("main_reward");
                    f.fill("a");
                    ADTrader::inst.Show("main_reward", [](bool) {});
                  },
                  "main_reward", "showing"},
        StateCase{"CoolingDown",
                  [](PacingTest& f) {
                    deployOne(f, {{"cooldownSec", 10}});
                    ADTrader::inst.Load("main_reward");
                    f.fill("a");
                    ADTrader::inst.Show("main_reward", [](bool) {});
                    f.unit("a").OnClose();
                    f.drain();
                  },
                  "main_reward", "cooling down"},
        StateCase{"Capped",
                  [](PacingTest& f) {
                    // The ad is still on screen when the state is read, so the show counts from
                    // its start and not its close, and "capped" takes precedence over "showing".
                    deployOne(f, {{"dailyCap", 1}});
                    ADTrader::inst.Load("main_reward");
                    f.fill("a");
                    ADTrader::inst.Show("main_reward", [](bool) {});
                  },
                  "main_reward", "capped"},
        StateCase{"CountryBlocked",
                  [](PacingTest& f) {
                    // No Load is made, yet the text is not "not requested": the country rule is
                    // reported first.
                    deployOne(f, {{"countries", {{"deny", {"FI"}}}}});
                  },
                  "main_reward", "not allowed in this country"},
        StateCase{"BrokenDocument", [](PacingTest& f) { f.deploy(std::string("{")); }, "main_reward", "not deployed"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace glyph

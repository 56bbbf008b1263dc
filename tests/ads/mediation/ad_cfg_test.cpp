// The configuration document: what a good one gives, every default, and
// for each kind of mistake the log line (with the field's JSON path) and
// what is left deployed.
#include <gtest/gtest.h>

#include "ads/mediation/ad_cfg_reader.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace glyph {
namespace {

// Scene main_reward spells out its settings while banner gives just a channel and a key, so one
// read checks both the values taken from the text and the defaults filled in. A new field in the
// document format needs a value under main_reward and a default check under banner.
TEST(ReadAdCfgTest, ReadsEveryFieldAndDefaults) {
  const AdCfgReadResult read = ReadAdCfg(R"({
    "engineAdsApp": "1234567", "ttadApp": "5001", "fbBannerAutoRefreshSec": 35.5,
    "networks": ["EngineAds"],
    "scenes": {
      "main_reward": {
        "keepLoaded": 2, "loadTimeoutSec": 12, "showTimeoutSec": 90, "cooldownSec": 45, "dailyCap": 20,
        "backoff": {"firstSec": 1, "factor": 1.5, "capSec": 60, "resetOnSuccess": false},
        "countries": {"allow": ["FI"], "deny": ["US"]},
        "groups": [
          {"name": "top", "order": "weight", "units": [
            {"channel": "google", "key": "ca-app-pub-1/2", "code": "g_reward_1", "weight": 3},
            {"channel": "ttads", "type": "interstitial", "key": "945"}]}]
      },
      "banner": {"groups": [{"units": [{"channel": "facebook", "key": "fb-b"}]}]}
    }})");
  // Has to be an ASSERT, because cfg is dereferenced two lines below and a failed read would leave
  // nothing to refer to.
  ASSERT_TRUE(read.cfg);
  // The streamed message is evaluated only when the expectation fails, which is when the problem
  // list holds at least one entry, so front() is never called on an empty list.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front().text();
  const AdCfg& cfg = *read.cfg;
  EXPECT_EQ(cfg.engineAdsApp, "1234567");
  EXPECT_EQ(cfg.ttadApp, "5001");
  EXPECT_FLOAT_EQ(cfg.fbBannerAutoRefreshSec, 35.5f);
  // The document names only EngineAds under "networks"; Facebook, Google and TTAds are there
  // because units use those channels. The comparison is of whole vectors, so the order and the
  // absence of duplicates are checked too.
  EXPECT_EQ(cfg.networks, (std::vector<AD_CHANNEL>{AD_CHANNEL::ENGINEADS, AD_CHANNEL::FACEBOOK, AD_CHANNEL::GOOGLE,
                                                   AD_CHANNEL::TTADS}));
  // Guards the fixed indexes 0 and 1 used from here on.
  ASSERT_EQ(cfg.scenes.size(), 2u);
  const AdSceneCfg& banner = cfg.scenes[0];  // scenes come in name order
  EXPECT_EQ(banner.name, "banner");
  EXPECT_EQ(banner.adType, AD_TYPE::BANNER) << "the scene named banner defaults to banners";
  EXPECT_EQ(banner.keepLoaded, 1);
  EXPECT_DOUBLE_EQ(banner.loadTimeoutSec, 30);
  EXPECT_DOUBLE_EQ(banner.showTimeoutSec, 180);
  EXPECT_DOUBLE_EQ(banner.backoff.firstSec, 5);
  EXPECT_DOUBLE_EQ(banner.backoff.factor, 2);
  EXPECT_DOUBLE_EQ(banner.backoff.capSec, 300);
  EXPECT_TRUE(banner.backoff.resetOnSuccess);
  EXPECT_DOUBLE_EQ(banner.cooldownSec, 0);
  EXPECT_EQ(banner.dailyCap, 0);
  // The group has no name in the document, so the first one is called group1. Using at() here
  // makes an empty list throw instead of being read out of bounds; the plain [0] below relies on
  // that.
  EXPECT_EQ(banner.groups.at(0).name, "group1");
  EXPECT_EQ(banner.groups[0].order, GroupOrder::Priority);
  EXPECT_EQ(banner.groups[0].units.at(0).code, "fb-b") << "the code defaults to the key";
  EXPECT_EQ(banner.groups[0].units[0].adType, AD_TYPE::BANNER);

  // "main_reward" sorts after "banner", hence index 1, although the document lists it first.
  const AdSceneCfg& reward = cfg.scenes[1];
  // No ad type is written for this scene, so VIDEO is again a default: only the scene called
  // banner gets a different one here.
  EXPECT_EQ(reward.adType, AD_TYPE::VIDEO);
  EXPECT_EQ(reward.keepLoaded, 2);
  EXPECT_DOUBLE_EQ(reward.loadTimeoutSec, 12);
  EXPECT_DOUBLE_EQ(reward.showTimeoutSec, 90);
  EXPECT_DOUBLE_EQ(reward.cooldownSec, 45);
  EXPECT_EQ(reward.dailyCap, 20);
  EXPECT_DOUBLE_EQ(reward.backoff.factor, 1.5);
  EXPECT_FALSE(reward.backoff.resetOnSuccess);
  EXPECT_EQ(reward.countries.allow, std::vector<std::string>{"FI"});
  EXPECT_EQ(reward.countries.deny, std::vector<std::string>{"US"});
  const AdGroupCfg& top = reward.groups.at(0);
  EXPECT_EQ(top.name, "top");
  EXPECT_EQ(top.order, GroupOrder::Weight);
  ASSERT_EQ(top.units.size(), 2u);
  EXPECT_EQ(top.units[0].adChannel, AD_CHANNEL::GOOGLE);
  EXPECT_EQ(top.units[0].key, "ca-app-pub-1/2");
  EXPECT_EQ(top.units[0].code, "g_reward_1");
  EXPECT_DOUBLE_EQ(top.units[0].weight, 3);
  // A unit's JSON has no scene or group field. The reader copies both names down from the
  // enclosing objects, so that a unit can be reported without looking up its parents.
  EXPECT_EQ(top.units[0].scene, "main_reward");
  EXPECT_EQ(top.units[0].group, "top");
  // The unit's own "type" wins over the scene's VIDEO. In the banner scene above, the unit without
  // a "type" took the scene's type instead.
  EXPECT_EQ(top.units[1].adType, AD_TYPE::INTERSTITIAL);
}

// A mistake in the document: the log line it gives, and what is deployed.
struct BadCfgCase {
  // Becomes the last part of the generated test's name, so it must be unique in the table and made
  // of letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // A std::string and not a literal pointer, since many rows build their text with withUnit or
  // withScene.
  std::string doc;
  const char* logged;  // a fragment of an error line
  const char* scene;   // the scene then asked about
  const char* state;   // its state after Load and a fill of every loading unit
  int units;           // units the scene keeps; -1: the scene is absent
};

// One good scene whose first unit's fields are spliced in.
std::string withUnit(const std::string& firstUnit) {
  // The second unit is always well formed, which makes the unit count tell the outcome: 1 means
  // that the spliced unit was dropped alone, 2 that it was kept, 0 that the fault took the whole
  // scene with it.
  return R"({"scenes": {"main_reward": {"groups": [{"units": [)" + firstUnit +
         R"(, {"channel": "google", "key": "k2", "code": "good"}]}]}}})";
}
std::string withScene(const std::string& sceneFields) {
  // The text goes in front of a comma and "groups", so it must be at least one complete field
  // without a trailing comma; otherwise the document is not JSON and the case tests the wrong
  // mistake.
  return R"({"scenes": {"main_reward": {)" + sceneFields +
         R"(, "groups": [{"units": [{"channel": "google", "key": "k2", "code": "good"}]}]}}})";
}

// The rows show how far a mistake spreads. A faulty unit is left out alone, a faulty group goes
// with its units, a faulty scene field leaves the scene known but with 0 units, and text that is
// no JSON object deploys nothing. Unknown fields and networks are only noted. Positions count from
// 1: in NotJson the second line is two spaces, "scenes" in quotes, a colon, a space and a brace,
// 13 characters, so the stray comma is column 14. A scene name with a dot is written in brackets,
// so it can't be taken for two path steps.
const BadCfgCase kBadCfgCases[] = {
    {"Empty", "", "AdCfg: no ad configuration", "main_reward", "not deployed", -1},
    {"NotJson", "{\n  \"scenes\": {,}", "AdCfg: $: not JSON: line 2, column 14", "main_reward", "not deployed", -1},
    {"NotAnObject", "[1, 2]", "AdCfg: $: is a list, not an object", "main_reward", "not deployed", -1},
    {"ScenesNotAnObject", R"({"scenes": ["main_reward"]})", "AdCfg: $.scenes: is a list, not an object", "main_reward",
     "unknown scene", -1},
    {"SceneNotAnObject", R"({"scenes": {"main_reward": 3}})",
     "AdCfg: $.scenes.main_reward: is a number, not an object; scene left without units", "main_reward", "no units", 0},
    {"UnknownChannel", withUnit(R"({"channel": "gogle", "key": "k1"})"),
     "AdCfg: $.scenes.main_reward.groups[0].units[0].channel: unknown channel \"gogle\"; unit left out", "main_reward",
     "ready", 1},
    {"ChannelNotAText", withUnit(R"({"channel": 0, "key": "k1"})"),
     "$.scenes.main_reward.groups[0].units[0].channel: is a number, not a text; unit left out", "main_reward", "ready",
     1},
    {"MissingKey", withUnit(R"({"channel": "google"})"),
     "$.scenes.main_reward.groups[0].units[0].key: missing (a text is needed); unit left out", "main_reward", "ready",
     1},
    {"UnknownUnitType", withUnit(R"({"channel": "google", "key": "k1", "type": "rewarded"})"),
     "$.scenes.main_reward.groups[0].units[0].type: unknown ad type \"rewarded\"; unit left out", "main_reward",
     "ready", 1},
    {"NegativeWeight", withUnit(R"({"channel": "google", "key": "k1", "weight": -1})"),
     "$.scenes.main_reward.groups[0].units[0].weight: -1 is out of range (at least 0); unit left out", "main_reward",
     "ready", 1},
    {"UnitNotAnObject", withUnit(R"("k1")"),
     "$.scenes.main_reward.groups[0].units[0]: is a text, not an object; unit left out", "main_reward", "ready", 1},
    {"UnknownFieldIsOnlyNoted", withUnit(R"({"channel": "google", "key": "k1", "wieght": 2})"),
     "$.scenes.main_reward.groups[0].units[0].wieght: unknown field, ignored", "main_reward", "ready", 2},
    {"KeepLoadedNotANumber", withScene(R"("keepLoaded": "two")"),
     "$.scenes.main_reward.keepLoaded: is a text, not a whole number", "main_reward", "no units", 0},
    {"KeepLoadedZero", withScene(R"("keepLoaded": 0)"),
     "$.scenes.main_reward.keepLoaded: 0 is out of range (from 1 to 100)", "main_reward", "no units", 0},
    {"BackoffFactorBelowOne", withScene(R"("backoff": {"factor": 0.5})"),
     "$.scenes.main_reward.backoff.factor: 0.5 is out of range", "main_reward", "no units", 0},
    {"CountryNotAText", withScene(R"("countries": {"allow": ["FI", 7]})"),
     "$.scenes.main_reward.countries.allow[1]: is a number, not a text", "main_reward", "no units", 0},
    {"UnknownSceneType", withScene(R"("adType": "popup")"), "$.scenes.main_reward.adType: unknown ad type \"popup\"",
     "main_reward", "no units", 0},
    {"GroupsNotAList", R"({"scenes": {"main_reward": {"groups": {"units": []}}}})",
     "$.scenes.main_reward.groups: is an object, not a list", "main_reward", "no units", 0},
    {"GroupUnitsNotAList", R"({"scenes": {"main_reward": {"groups": [{"units": {}}]}}})",
     "$.scenes.main_reward.groups[0].units: is an object, not a list; group left out", "main_reward", "no units", 0},
    {"GroupOrderUnknown",
     R"({"scenes": {"main_reward": {"groups": [{"order": "random", "units": []}, {"units": [{"channel": "google", "key": "k"}]}]}}})",
     "$.scenes.main_reward.groups[0].order: \"random\" is neither \"priority\" nor \"weight\"; group left out",
     "main_reward", "ready", 1},
    {"OddSceneName", R"({"scenes": {"main.reward": 1}})", "$.scenes['main.reward']: is a number", "main.reward",
     "no units", 0},
    {"TopFieldWrongType", R"({"ttadApp": 5001, "scenes": {}})", "AdCfg: $.ttadApp: is a number, not a text",
     "main_reward", "unknown scene", -1},
    {"UnknownNetwork", R"({"networks": ["google", "adnet9"], "scenes": {}})",
     "AdCfg: $.networks[1]: unknown channel \"adnet9\", ignored", "main_reward", "unknown scene", -1},
    {"NoAdapterForUnit", withUnit(R"({"channel": "ttads", "type": "banner", "key": "k1", "code": "refused"})"),
     "AdTrader: no network adapter serves unit \"refused\" (ttads banner) of scene \"main_reward\"; left out",
     "main_reward", "ready", 1},
};

// Serves the table-driven test and also the plain TEST_F at the end, which has no parameter and so
// must not call GetParam.
class BadCfgTest : public testing::MediationFixture, public ::testing::WithParamInterface<BadCfgCase> {};

TEST_P(BadCfgTest, ReportsThePathAndLeavesOutWhatIsFaulty) {
  const BadCfgCase& c = GetParam();
  // Set before deploy, because units are matched with adapters during deployment. Only the
  // NoAdapterForUnit row uses this code, so the other rows are unaffected.
  platform->refuse.insert("refused");
  deploy(c.doc);
  EXPECT_TRUE(logged.contains(c.logged)) << "no line with: " << c.logged << "\nlines:\n"
                                         << [&] {
                                              // Joins the captured log for the failure message;
                                              // the lambda runs only if the expected line was not
                                              // found.
                                              std::string all;
                                              for (const eng::LogLine& line : logged.lines()) all += line.text + "\n";
                                              return all;
                                            }();
  const AdScene* scene = ADTrader::inst.scene(c.scene);
  // A missing scene is mapped to -1, which keeps it apart from a scene that exists with 0 units.
  EXPECT_EQ(scene ? static_cast<int>(scene->unitCount()) : -1, c.units);
  ADTrader::inst.Load(c.scene);
  for (const auto& [code, unit] : platform->latest) {
    // Idle units are passed over so that "ready" proves that Load started something: a unit told
    // of a fill it never asked for becomes available as well, as the LoadedUnasked case of the
    // unit base tests shows.
    if (unit->loading()) fill(code);
  }
  EXPECT_EQ(state(c.scene), c.state);
  // The state is wrapped in std::string because comparing two char pointers would compare
  // addresses, not text.
  EXPECT_EQ(ADTrader::inst.IsAvaiable(c.scene), std::string(c.state) == "ready");
  // A show on whatever was left still answers.
  std::optional<bool> answer;
  // An empty optional stands for a callback that has not run, which differs from an answer of
  // false.
  ADTrader::inst.Show(c.scene, [&](bool r) { answer = r; });
  if (std::string(c.state) != "ready") {
    // Checked straight after Show, with no frame or time passing: a scene that can't show must
    // answer false before the call returns. For a ready scene nothing is checked here, as its show
    // is still open.
    EXPECT_EQ(answer, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCfgTest, ::testing::ValuesIn(kBadCfgCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Both units in this document are well formed, so the missing platform alone accounts for the
// scene being empty. The scene itself still exists, hence "no units" and not "unknown scene".
TEST_F(BadCfgTest, WithoutAPlatformEverySceneHasNoUnits) {
  ADUtil::platform.reset();
  deploy(withUnit(R"({"channel": "google", "key": "k1"})"));
  EXPECT_TRUE(logged.contains("AdTrader: no ad platform installed"));
  EXPECT_EQ(state(), "no units");
}

}  // namespace
}  // namespace glyph

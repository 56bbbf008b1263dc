/*
 * Checks how the ad sandbox reads its settings and how it then decides the outcome of a load. The
 * first two cases cover reading: an override laid over the game's document, and wrong values
 * reported by their place while defaults stand in. The last two cover decideLoad, which draws
 * fill, error and latency from the settings and a seed, until setNoFill overrules them. Echo to
 * stderr is switched off, so expected complaints do not clutter the output.
 */
#include "platform/adsim/ad_sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace eng::adsim {
namespace {

TEST(AdSandbox, ReadsTheGamesDocumentWithTheDataDirectorysOverrideLaidOverIt) {
  testing::TempDir dir;
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before load reads it.
  std::ofstream(dir / AdSandbox::kOverrideFileName)
      << R"({"networks": {"fb": {"ads": {"rewarded": {"fill": 0.0}}}, "tt": {"callbacks": "main"}}})";
  Log log;
  log.setEchoToStderr(false);
  const AdSandbox sandbox = AdSandbox::load(std::string(GLYPH_ASSET_DIR) + "/Json/cfg/ad_sandbox.json",
                                            dir / AdSandbox::kOverrideFileName, log);
  // The override names one value deep inside fb; the merge must replace that value alone and keep
  // its neighbours, which the next checks read.
  EXPECT_DOUBLE_EQ(sandbox.network("fb").behaviour(AdKind::Rewarded).fill, 0.0);
  // What the override leaves alone stays as the game's document has it.
  EXPECT_TRUE(sandbox.network("fb").ownThread);
  EXPECT_GT(sandbox.network("fb").behaviour(AdKind::Rewarded).paidMicros, 0);
  EXPECT_FALSE(sandbox.network("tt").ownThread);
  EXPECT_EQ(sandbox.network("engine").creative.clip, "Video/ad_brain_quiz");
  EXPECT_EQ(sandbox.placementKind("engine", "video"), AdKind::Interstitial);
  EXPECT_EQ(sandbox.placementKind("engine", "myRewardedPlacement"), AdKind::Rewarded);
}

TEST(AdSandbox, AWrongValueIsReportedWithItsPlaceAndTheDefaultStandsIn) {
  Log log;
  log.setEchoToStderr(false);
  // Has to be in place before the document is read, since the complaints are logged during
  // fromJson.
  LogCapture captured(log);
  const nlohmann::json doc = nlohmann::json::parse(R"({"networks": {"ggo": {
      "callbacks": "sometimes",
      "ads": {"rewarded": {"fill": 3, "latency": [2, 1], "errors": {"x": 1}, "paid_micros": -5},
              "popup": {}}}}})");
  const AdSandbox sandbox = AdSandbox::fromJson(doc, "ad_sandbox.json", log);
  for (const char* place :
       {"/networks/ggo/callbacks", "/networks/ggo/ads/rewarded/fill", "/networks/ggo/ads/rewarded/latency",
        "/networks/ggo/ads/rewarded/errors", "/networks/ggo/ads/rewarded/paid_micros", "/networks/ggo/ads/popup"})
    EXPECT_TRUE(captured.contains(std::string("ad_sandbox.json: ") + place)) << place;
  const AdBehaviour& b = sandbox.network("ggo").behaviour(AdKind::Rewarded);
  // Compared with a default-constructed AdBehaviour, so the case still holds if the defaults
  // change.
  EXPECT_DOUBLE_EQ(b.fill, AdBehaviour{}.fill);
  EXPECT_DOUBLE_EQ(b.latencyMax, AdBehaviour{}.latencyMax);
  EXPECT_TRUE(b.errors.empty());
  // A document without networks still answers for any name asked here, with a network that has no
  // ads, and the lack is logged.
  EXPECT_TRUE(AdSandbox::fromJson(nlohmann::json::object(), "empty.json", log).network("ggo").ads.empty());
  EXPECT_TRUE(captured.contains("empty.json: /networks"));
}

TEST(AdSandbox, DecisionsRepeatWithTheSeedAndFollowTheErrorMix) {
  Log log;
  log.setEchoToStderr(false);
  const nlohmann::json doc = nlohmann::json::parse(
      R"({"networks": {"tt": {"ads": {"rewarded": {"fill": 0.5, "latency": [1, 3], "errors": {"20001": 3, "-2": 1}}}}}})");
  AdSandbox a = AdSandbox::fromJson(doc, "doc", log), b = AdSandbox::fromJson(doc, "doc", log);
  a.seed(42);
  b.seed(42);
  int filled = 0, noFill = 0, network = 0;
  for (int i = 0; i < 400; ++i) {
    // Both sandboxes are asked in step, because equal seeds give equal answers only for the same
    // sequence of calls.
    const auto da = a.decideLoad("tt", AdKind::Rewarded, 20001), db = b.decideLoad("tt", AdKind::Rewarded, 20001);
    ASSERT_EQ(da.filled, db.filled);
    ASSERT_EQ(da.error, db.error);
    ASSERT_DOUBLE_EQ(da.latency, db.latency);
    EXPECT_GE(da.latency, 1);
    EXPECT_LE(da.latency, 3);
    if (da.filled)
      ++filled;
    else
      ++(da.error == 20001 ? noFill : network);
  }
  // Of 400 loads half are filled, about 200. The other 200 split 3 to 1 between the two codes,
  // about 150 and 50. The margins are close to four standard deviations, wide enough for an
  // ordinary seed.
  EXPECT_NEAR(filled, 200, 40);
  EXPECT_NEAR(noFill, 150, 40);
  EXPECT_NEAR(network, 50, 25);
}

TEST(AdSandbox, NoFillMakesEveryLoadFailWithTheNetworksNoFillCode) {
  Log log;
  log.setEchoToStderr(false);
  AdSandbox sandbox = AdSandbox::fromJson(
      nlohmann::json::parse(R"({"networks": {"fb": {"ads": {"banner": {"fill": 1, "errors": {"1000": 1}}}}}})"), "doc",
      log);
  // Overrules both settings above: a fill of 1 would otherwise fill the loads, and the error mix
  // names 1000, yet the code passed to decideLoad is what comes back.
  sandbox.setNoFill(true);
  for (int i = 0; i < 20; ++i) {
    const auto d = sandbox.decideLoad("fb", AdKind::Banner, 1001);
    EXPECT_FALSE(d.filled);
    EXPECT_EQ(d.error, 1001);
  }
}

}  // namespace
}  // namespace eng::adsim

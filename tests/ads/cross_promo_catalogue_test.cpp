// The catalogue's rules: reading the packaged list, leaving this app out,
// and the weighted pick of the next promotion.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "ads/cross_promo_service.h"
#include "ads/cross_promo_view.h"
#include "ads/promo_file.h"
#include "platform/base/log.h"
#include "tests/ads/promo_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// The package doubles as the store id. The suffix alone has six characters, so the track id meets
// the minimum of five whatever the name.
PromoFile promo(std::string name, std::string package, float weight) {
  return PromoFile{name, package, package, "", name + "-track", weight};
}

std::vector<std::string> names(const std::vector<PromoFile>& promos) {
  std::vector<std::string> out;
  for (const PromoFile& p : promos) out.push_back(p.gameName);
  return out;
}

TEST(PromoCatalogue, LeavesOutTheFirstEntryOfThisAppOnly) {
  std::vector<PromoFile> promos = {promo("a", "com.other.a", 1), promo("self", "com.glyph.puzzle", 1),
                                   promo("b", "com.other.b", 1), promo("self again", "com.glyph.puzzle", 1)};
  // Works in place and stops at the first match, which is why the second entry with the same
  // package survives. The order of the rest is kept.
  CrossPromoService::RemoveOwnPackage(promos, "com.glyph.puzzle");
  EXPECT_EQ(names(promos), (std::vector<std::string>{"a", "b", "self again"}));

  // A list without this app comes back unchanged.
  std::vector<PromoFile> none = {promo("a", "com.other.a", 1)};
  CrossPromoService::RemoveOwnPackage(none, "com.glyph.puzzle");
  EXPECT_EQ(names(none), std::vector<std::string>{"a"});
}

TEST(PromoCatalogue, PicksTheFirstEntryWhoseRunningSumReachesTheDraw) {
  // The running sums are 1, 1, 3 and 4. An entry of weight zero repeats the sum before it, so the
  // entry ahead of it always reaches the draw first.
  const std::vector<PromoFile> promos = {promo("a", "p.a", 1), promo("zero", "p.z", 0), promo("b", "p.b", 2),
                                         promo("c", "p.c", 1)};
  struct Case {
    float r;
    std::optional<std::size_t> picked;
  };
  // The bounds are inclusive: 1 still picks "a", while 1.01 passes over "zero", whose sum is also
  // 1, and lands on "b" at index 2. A draw of 4.01 lies beyond the total of 4 and picks nothing.
  for (const Case& c : {Case{0, 0}, Case{0.5f, 0}, Case{1, 0}, Case{1.01f, 2}, Case{3, 2}, Case{3.5f, 3}, Case{4, 3},
                        Case{4.01f, std::nullopt}}) {
    SCOPED_TRACE(c.r);
    EXPECT_EQ(CrossPromoService::PickByWeight(promos, c.r), c.picked);
  }
  // There is no entry to fall back on, so even a draw of 0 gives no index.
  EXPECT_EQ(CrossPromoService::PickByWeight({}, 0), std::nullopt);
}

// Draws of the live service over a catalogue given to it.
class PromoDraws : public ::testing::Test {
 protected:
  std::map<std::string, int> draw(std::vector<PromoFile> promos, int count) {
    CrossPromoService& service = CrossPromoService::Instance(world.world());
    service.setPromos(std::move(promos));
    std::map<std::string, int> seen;
    for (int i = 0; i < count; ++i) {
      std::optional<PromoFile> picked = service.RandomGet();
      ++seen[picked ? picked->gameName : "<none>"];
    }
    return seen;
  }
  testing::PromoWorld world;
};

// The weighted pick alone would fail here: with a total of 0 the draw is 0, and the first entry's
// sum of 0 already reaches it, so "a" would come up every time. Zero totals need a uniform draw.
TEST_F(PromoDraws, AllWeightsZeroDrawsUniformly) {
  std::map<std::string, int> seen =
      draw({promo("a", "p.a", 0), promo("b", "p.b", 0), promo("c", "p.c", 0), promo("d", "p.d", 0)}, 8000);
  ASSERT_EQ(seen.size(), 4u) << "every entry drawn, never none";
  // 2000 expected each; 5 standard deviations is about 194.
  for (const auto& [name, n] : seen) EXPECT_NEAR(n, 2000, 200) << name;
}

TEST_F(PromoDraws, WeightsSetTheChancesAndZeroIsNeverDrawnBesideOthers) {
  std::map<std::string, int> seen = draw({promo("a", "p.a", 3), promo("zero", "p.z", 0), promo("b", "p.b", 1)}, 8000);
  // Uses count() because operator[] would insert the missing name.
  EXPECT_EQ(seen.count("zero"), 0u);
  EXPECT_EQ(seen.count("<none>"), 0u);
  // The weights add up to 4, so "a" expects 3/4 of 8000 and "b" 1/4. One standard deviation is
  // about 39, which puts 250 more than six away.
  EXPECT_NEAR(seen["a"], 6000, 250);
  EXPECT_NEAR(seen["b"], 2000, 250);
}

TEST_F(PromoDraws, AnEmptyCatalogueDrawsNothing) {
  EXPECT_EQ(draw({}, 3), (std::map<std::string, int>{{"<none>", 3}}));
}

TEST(PromoFileList, ReadsEveryFieldOfEachEntry) {
  eng::Log log;
  log.setEchoToStderr(false);
  auto list = PromoFile::ListFromJson(nlohmann::json::parse(R"([
      {"gameName": "Word Garden", "storeId": "com.x.wg", "package": "com.x.wg", "videoUrl": "wg",
       "trackId": "wgarden01", "weight": 2.5, "_note": "extra keys are comments"}])"),
                                      "cat.json", log);
  ASSERT_TRUE(list);
  // Comparing floats for equality is fine here, since 2.5 has an exact binary form. The unknown
  // "_note" key is skipped without refusing the entry.
  EXPECT_EQ(*list, (std::vector<PromoFile>{{"Word Garden", "com.x.wg", "com.x.wg", "wg", "wgarden01", 2.5f}}));
}

// One mistake refuses the whole list, including the correct entries before it, as in the case
// where [0] is good and [1] is a number. The message names the file, the index and the field.
TEST(PromoFileList, RefusesAFileWithAnyMistakeAndSaysWhere) {
  // Left without its weight and closing brace, so each case can add its own ending.
  const std::string good = R"({"gameName": "A", "storeId": "s", "package": "p", "videoUrl": "", "trackId": "abcde")";
  struct Case {
    std::string document;
    std::string error;
  };
  for (const Case& c : {
           Case{R"({"not": "a list"})", "cat.json: expected an array of promoted apps, got object"},
           Case{"[" + good + R"(, "weight": 1}, 3])", "cat.json: [1]: expected an object, got number 3"},
           Case{"[" + good + "}]", "cat.json: [0].weight: missing"},
           Case{"[" + good + R"(, "weight": "heavy"}])",
                R"(cat.json: [0].weight: expected a number, got string "heavy")"},
           Case{"[" + good + R"(, "weight": -1}])", "cat.json: [0].weight: expected a number from 0 up, got number -1"},
           Case{R"([{"gameName": 7, "storeId": "s", "package": "p", "videoUrl": "", "trackId": "abcde", "weight": 1}])",
                "cat.json: [0].gameName: expected a string, got number 7"},
       }) {
    SCOPED_TRACE(c.document);
    eng::Log log;
    log.setEchoToStderr(false);
    // Has to be in place before the list is read, or the messages would be missed.
    eng::LogCapture capture(log);
    EXPECT_FALSE(PromoFile::ListFromJson(nlohmann::json::parse(c.document), "cat.json", log));
    EXPECT_TRUE(capture.contains(c.error));
    EXPECT_TRUE(capture.contains("catalogue cat.json refused"));
  }
}

// The packaged catalogue as the service reads it when it wakes up.
TEST(PackagedCatalogue, PromotesOtherAppsOnlyWithUsableTrackIdsAndOneStoreLink) {
  testing::PromoWorld world;
  CrossPromoService& service = CrossPromoService::Instance(world.world());
  // Fatal, so the loop below cannot pass by running over an empty or nearly empty list.
  ASSERT_GE(service.Promos.size(), 4u);
  int links = 0;
  float total = 0;
  for (const PromoFile& p : service.Promos) {
    SCOPED_TRACE(p.gameName);
    EXPECT_NE(p.package, world.os.package);
    // The click report refuses track ids shorter than five characters, so a shorter one here would
    // lose every click for that app.
    EXPECT_GE(p.trackId.size(), 5u);
    EXPECT_GT(p.weight, 0);
    total += p.weight;
    // A store id may also be a complete link instead of a package name.
    if (p.storeId.starts_with("https://")) ++links;
  }
  EXPECT_EQ(links, 1);
  // The total has to be taken after this app's own entry is removed. If it were larger than the
  // sum of the remaining weights, some draws would land past the last entry and pick nothing.
  EXPECT_FLOAT_EQ(service.TotalWeight, total);
}

// A catalogue of this app alone: nothing becomes ready, and a show request
// shows and logs nothing.
TEST(PackagedCatalogue, NothingLeftToPromoteMakesNothingReady) {
  eng::testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Json/promo");
  std::ofstream(assets.path() / "Json/promo/GooglePlayPromo.json")
      << R"([{"gameName": "Glyph", "storeId": "com.glyph.puzzle", "package": "com.glyph.puzzle",
              "videoUrl": "", "trackId": "glyph000", "weight": 1}])";
  // Built after the file is written, since the service reads the catalogue from these assets when
  // it wakes up.
  testing::PromoWorld world(assets.path());
  CrossPromoView view(world.world());
  view.Init();
  EXPECT_FALSE(view.IsReady());
  EXPECT_TRUE(world.log.contains("cross promo: the catalogue has nothing to promote"));
  view.ShowCrossPromo(world.container);
  EXPECT_TRUE(world.popups().empty());
  EXPECT_TRUE(world.adEvents().empty());
  // Hiding normally picks the next promotion. With an empty catalogue it has to cope with finding
  // none, and the view stays not ready.
  view.Hide();
  EXPECT_FALSE(view.IsReady());
}

TEST(PackagedCatalogue, AnUnreadableCatalogueIsSaidAndPromotesNothing) {
  eng::testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Json/promo");
  // Broken JSON, as opposed to the well-formed lists with wrong fields above: the parser itself
  // fails. The failure may not escape from Init, and the log has to name the asset.
  std::ofstream(assets.path() / "Json/promo/GooglePlayPromo.json") << R"([{"gameName": "A",]])";
  testing::PromoWorld world(assets.path());
  CrossPromoView view(world.world());
  view.Init();
  EXPECT_FALSE(view.IsReady());
  EXPECT_TRUE(world.log.contains("Json/promo/GooglePlayPromo"));
}

}  // namespace
}  // namespace glyph

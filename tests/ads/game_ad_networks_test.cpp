// The stand-in ad networks as the game session brings them up: there for the
// adapters from the start, stepped every frame, and without the video
// decoder until an ad plays a clip.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/ad_networks.h"
#include "app/game/game_session.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/runtime/engine.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

TEST(GameAdNetworks, ComeUpWithTheGameAndOpenTheDecoderOnlyForTheFirstClip) {
  eng::Engine engine(eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 5));
  {
    GameSession session(engine);
    ASSERT_TRUE(session.ok());
    auto* ads = engine.world().services().find<eng::adsim::AdSimulation>();
    ASSERT_TRUE(ads);
    EXPECT_EQ(AdNetworks::sdk(), ads);
    ads->ggo().initialize(nullptr);
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);
    // Stepped by the game's frames.
    EXPECT_TRUE(ads->ggo().initialized());
    EXPECT_FALSE(ads->decoder().libraryLoaded());
    ads->presenter().showRewarded(ads->sandbox().network("ggo").creative, 15, std::nullopt, {});
    EXPECT_TRUE(ads->decoder().libraryLoaded());
    EXPECT_TRUE(ads->presenter().playingClip());
  }
  EXPECT_EQ(AdNetworks::sdk(), nullptr);
}

TEST(GameAdNetworks, TheNoFillSettingLeavesEveryNetworkWithoutAds) {
  eng::testing::TempDir data;
  std::ofstream(data / "settings.json") << R"({"ad_no_fill": true})";
  eng::EngineOptions options = eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 5);
  options.dataDir = data.path();
  eng::Engine engine(options);
  GameSession session(engine);
  auto* ads = engine.world().services().find<eng::adsim::AdSimulation>();
  ASSERT_TRUE(ads);
  EXPECT_TRUE(ads->sandbox().noFill());
  auto video = ads->ggo().createRewarded("unit");
  int failed = 0;
  video->onFailedToLoad = [&](const eng::adsim::GgoAdError& e) { failed += e.code == eng::adsim::GgoAdError::kNoFill; };
  for (int round = 0; round < 5; ++round) {
    video->load({});
    for (int i = 0; i < 240; ++i) engine.frame(1.0f / 60);
  }
  EXPECT_EQ(failed, 5);
  EXPECT_FALSE(video->isLoaded());
}

}  // namespace
}  // namespace glyph

// The shipped ad configuration as the library reads it.
#include <gtest/gtest.h>

#include <set>

#include "ads/adplatform_imp.h"
#include "ads/mediation/ad_trader.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "platform/base/log.h"
#include "platform/resources/resources.h"

namespace glyph::testing {
namespace {

TEST(ShippedAdCfg, DeploysEveryGameSceneWithoutAProblem) {
  eng::Log log;
  eng::LogCapture capture(log);
  DebugUtils::SetLog(&log);
  ADUtil::platform = std::make_unique<ADPlatformImp>();  // no networks: the adapters make units that never fill
  const eng::Resources resources(GLYPH_ASSET_DIR, log);
  const auto text = resources.text("Json/cfg/AdCfg");
  ASSERT_TRUE(text);
  ADTrader::inst.Deploy(*text);
  EXPECT_TRUE(ADTrader::inst.deployed());
  for (const char* scene : {"main_reward", "banner", "native", "level_end"})
    EXPECT_NE(ADTrader::inst.scene(scene), nullptr) << scene;
  // The rewarded video falls over from network to network.
  std::set<AD_CHANNEL> networks;
  for (const AdSceneCfg& scene : ADTrader::inst.cfg().scenes)
    if (scene.name == "main_reward")
      for (const AdGroupCfg& group : scene.groups)
        for (const ADUnitInfo& unit : group.units) networks.insert(unit.adChannel);
  EXPECT_GE(networks.size(), 3u);
  for (const eng::LogLine& line : capture.lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
  EXPECT_FALSE(capture.contains("unknown")) << "every field is one the library reads";
  ADTrader::inst.Teardown();
  ADUtil::Reset();
  DebugUtils::SetLog(nullptr);
}

}  // namespace
}  // namespace glyph::testing

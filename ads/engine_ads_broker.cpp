/*
 * Starts the network's SDK when an app id is configured and makes the adapter for each ad type it
 * supports. The SDK is reached through AdNetworks on each call, so callers of Sdk must be ready
 * for null.
 */
#include "ads/engine_ads_broker.h"

#include "ads/ad_networks.h"
#include "ads/engine_ads_interstitial_ad.h"
#include "ads/engine_ads_reward_video_ad.h"
#include "ads/mediation/debug_utils.h"
#include "platform/adsim/ad_simulation.h"

namespace glyph {

namespace {

// The start's answers are not acted on.
class QuietStart final : public eng::adsim::EngineAdsInitListener {
 public:
  void onInitComplete() override {}
  void onInitFailed(eng::adsim::EngineAdsInitError, const std::string&) override {}
};

}  // namespace

eng::adsim::EngineAds* EngineAdsBroker::Sdk() {
  eng::adsim::AdSimulation* sdk = AdNetworks::sdk();
  return sdk ? &sdk->engineAds() : nullptr;
}

void EngineAdsBroker::InitMob(const AdCfg& cfg) {
  DebugUtils::DebugLog("AdSample-InitMob:" + cfg.engineAdsApp);
  // Both an empty id and "0" leave the network unstarted.
  if (cfg.engineAdsApp.empty() || cfg.engineAdsApp == "0") return;
  eng::adsim::EngineAds* sdk = Sdk();
  if (!sdk) return;
  // One listener serves repeated calls and lives until the process ends, so an answer may come at
  // any time after this returns.
  static const auto listener = std::make_shared<QuietStart>();
  sdk->initialize(cfg.engineAdsApp, false, listener);
}

std::unique_ptr<ADUnitBase> EngineAdsBroker::GenUnit(const ADUnitInfo& info) {
  switch (info.adType) {
    case AD_TYPE::INTERSTITIAL:
      return EngineAdsInterstitialAd::GenUint(info);
    case AD_TYPE::VIDEO:
      return EngineAdsRewardVideoAd::GenUint(info);
    default:
      // Other types, banners included, give null, which the caller has to check.
      return nullptr;
  }
}

}  // namespace glyph

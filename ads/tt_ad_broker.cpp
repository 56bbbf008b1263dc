/*
 * Reaches Pangle's SDK through AdNetworks and gives both adapters one shared loader. InitMob
 * passes the application id to the SDK and GenUnit picks the adapter for an ad type; the adapters
 * come back to AdBridge at each load.
 */
#include "ads/tt_ad_broker.h"

#include "ads/ad_networks.h"
#include "ads/mediation/debug_utils.h"
#include "ads/tt_ad_interstitial_ad.h"
#include "ads/tt_ad_reward_video_ad.h"
#include "platform/adsim/ad_simulation.h"

namespace glyph {

eng::adsim::TtAds* TTAdBroker::Sdk() {
  eng::adsim::AdSimulation* sdk = AdNetworks::sdk();
  return sdk ? &sdk->tt() : nullptr;
}

// While the SDK is absent nothing is stored, so a later call tries again; once made, the same
// loader is returned each time.
eng::adsim::TtAdLoader* TTAdBroker::AdBridge() {
  if (!adNative)
    if (eng::adsim::TtAds* sdk = Sdk()) adNative = sdk->createLoader();
  return adNative.get();
}

void TTAdBroker::InitMob(const AdCfg& cfg) {
  eng::adsim::TtConfig config;
  if (cfg.ttadApp.empty() || cfg.ttadApp == "0") {
    DebugUtils::DebugError("ttadApp of adconfig is null or empty or 0, this should not happen");
    return;
  }
  config.appId = cfg.ttadApp;
  eng::adsim::TtAds* sdk = Sdk();
  if (!sdk) return;
  sdk->init(config, [](bool success, const std::string& message) {
    DebugUtils::DebugLog(std::string("success:") + (success ? "true" : "false") + " message:" + message);
  });
}

std::unique_ptr<ADUnitBase> TTAdBroker::GenUnit(const ADUnitInfo& info) {
  switch (info.adType) {
    case AD_TYPE::INTERSTITIAL:
      return TTAdInterstitialAd::GenUint(info);
    case AD_TYPE::VIDEO:
      return TTAdRewardVideoAd::GenUint(info);
    // A type without an adapter here gives null, which the caller must check for.
    default:
      return nullptr;
  }
}

}  // namespace glyph

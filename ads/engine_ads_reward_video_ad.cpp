/*
 * Adds a reward and availability reports to the interstitial adapter, whose loading and listener
 * it uses unchanged.
 */
#include "ads/engine_ads_reward_video_ad.h"

#include "ads/engine_ads_broker.h"

namespace glyph {

std::unique_ptr<ADUnitBase> EngineAdsRewardVideoAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<EngineAdsRewardVideoAd>();
  unit->Init(info);
  // Taken over once, at creation; replacing the library's callback later does not reach this unit.
  unit->calleeVideoStateChange = ADUtil::calleeVideoStateChange;
  return unit;
}

void EngineAdsRewardVideoAd::Show() {
  if (eng::adsim::EngineAds* sdk = EngineAdsBroker::Sdk()) sdk->show(_key(), listener_);
  ADUnitBase::Show();
  if (calleeVideoStateChange) calleeVideoStateChange(isAvaiable());
}

void EngineAdsRewardVideoAd::Completed(eng::adsim::EngineAdsCompletion state) {
  // The reward goes out before the close. Any other state closes the show unrewarded.
  if (state == eng::adsim::EngineAdsCompletion::Completed) OnVideoReward();
  OnClose();
}

}  // namespace glyph

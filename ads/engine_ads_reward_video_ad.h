// The engine maker's network's rewarded placement as a unit of the
// mediation library: as the interstitial, but a show run to completion
// earns the reward, and availability goes to the library's video-state
// callback.
#pragma once

#include <memory>

#include "ads/engine_ads_interstitial_ad.h"
#include "ads/mediation/ad_util.h"

namespace glyph {

class EngineAdsRewardVideoAd : public EngineAdsInterstitialAd {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Show() override;

  ADUtil::VideoStateChange calleeVideoStateChange;

 protected:
  void Completed(eng::adsim::EngineAdsCompletion state) override;
};

}  // namespace glyph

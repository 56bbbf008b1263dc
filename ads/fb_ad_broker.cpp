/*
 * Holds the banner refresh interval and picks the adapter class for an ad type; the adapters come
 * back here for the context their ad objects are built with.
 */
#include "ads/fb_ad_broker.h"

#include "ads/ad_networks.h"
#include "ads/fb_ad_view.h"
#include "ads/fb_interstitial_ad.h"
#include "ads/fb_rewarded_video_ad.h"
#include "platform/adsim/ad_simulation.h"

namespace glyph {

void FBAdBroker::InitMob(float fbBannerAutoRefreshSec) {
  // For example, 25 is kept, while 0 and -5 both become 40.
  autoRefreshBannerItv = fbBannerAutoRefreshSec > 0 ? fbBannerAutoRefreshSec : kDefaultRefreshSec;
}

eng::adsim::AdContext* FBAdBroker::Sdk() {
  eng::adsim::AdSimulation* sdk = AdNetworks::sdk();
  // Asked for anew on each call rather than stored, so adapters check for null each time they
  // build an ad.
  return sdk ? &sdk->context() : nullptr;
}

std::unique_ptr<ADUnitBase> FBAdBroker::GenUnit(const ADUnitInfo& info) {
  switch (info.adType) {
    case AD_TYPE::BANNER:
      return FBAdView::GenUint(info);
    case AD_TYPE::INTERSTITIAL:
      return FBInterstitialAd::GenUint(info);
    case AD_TYPE::VIDEO:
      return FBRewardedVideoAd::GenUint(info);
    default:
      return nullptr;
  }
}

}  // namespace glyph

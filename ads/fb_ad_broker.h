// The Audience Network's broker: keeps the banner refresh interval and makes
// its adapters by ad type (banner, interstitial, rewarded video).
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "platform/adsim/ad_context.h"

namespace glyph {

class FBAdBroker {
 public:
  static constexpr float kDefaultRefreshSec = 40.0f;
  // Seconds between the loads of a banner on screen.
  inline static float autoRefreshBannerItv = kDefaultRefreshSec;

  // The configured interval when it is above 0, else 40 seconds. No SDK call.
  static void InitMob(float fbBannerAutoRefreshSec);
  static std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info);
  // What the network's ad objects are made with, or null where it is not there.
  static eng::adsim::AdContext* Sdk();
};

}  // namespace glyph

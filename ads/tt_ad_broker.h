// Pangle's broker: sets its SDK up with the configured application id,
// keeps the ad loader, and makes its adapters (interstitial, rewarded
// video; no banner).
#pragma once

#include <memory>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_unit_base.h"
#include "platform/adsim/tt_ads.h"

namespace glyph {

class TTAdBroker {
 public:
  // The network's ad loader, made on first use by AdBridge.
  inline static std::unique_ptr<eng::adsim::TtAdLoader> adNative;

  static void InitMob(const AdCfg& cfg);
  static std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info);
  // The loader, made on first use; null where the network is not there.
  static eng::adsim::TtAdLoader* AdBridge();
  static eng::adsim::TtAds* Sdk();
};

}  // namespace glyph

// The engine maker's network's broker: starts its SDK with the configured
// game id and makes its adapters (interstitial, rewarded video; no banner).
#pragma once

#include <memory>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_unit_base.h"
#include "platform/adsim/engine_ads.h"

namespace glyph {

class EngineAdsBroker {
 public:
  static void InitMob(const AdCfg& cfg);
  static std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info);
  static eng::adsim::EngineAds* Sdk();
};

}  // namespace glyph

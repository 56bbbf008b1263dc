// The engine maker's network's interstitial placement as a unit of the
// mediation library. The network needs no ad object: loads and shows go by
// placement id (_key), with this unit's listener.
#pragma once

#include <memory>

#include "ads/engine_ads_listener.h"
#include "ads/mediation/ad_unit_base.h"

namespace glyph {

class EngineAdsInterstitialAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  // The answers of the network, as its listener gets them (tests call them straight).
  EngineAdsListener& listener() { return *listener_; }

 protected:
  // Show complete: an interstitial just closes.
  virtual void Completed(eng::adsim::EngineAdsCompletion state);
  void Listen();
  std::shared_ptr<EngineAdsListener> listener_ = std::make_shared<EngineAdsListener>();
};

}  // namespace glyph

// Pangle's full-screen video as the mediation library's interstitial unit;
// its request description is made anew for every load.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/on_main.h"
#include "platform/adsim/tt_ads.h"

namespace glyph {

class TTAdInterstitialAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  void InitInterstitial();
  const eng::adsim::TtAdSlot& slot() const { return adSlot; }

 private:
  void HandleLoadError(int code, const std::string& message);

  std::shared_ptr<eng::adsim::TtVideoAd> intersititialAd;
  eng::adsim::TtAdSlot adSlot;
  OnMain main_;
};

}  // namespace glyph

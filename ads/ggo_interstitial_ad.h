// The Google network's interstitial as a unit of the mediation library; its
// network object is made anew before every load.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/on_main.h"
#include "platform/adsim/ggo_ads.h"

namespace glyph {

class GgoInterstitialAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  void InitInterstitial();

 private:
  std::unique_ptr<eng::adsim::GgoFullScreenAd> interstitial;
  OnMain main_;
};

}  // namespace glyph

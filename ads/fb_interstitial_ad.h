// The Audience Network's interstitial as a unit of the mediation library;
// made anew before every load, and reporting one impression per show.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/on_main.h"
#include "platform/adsim/fb_ads.h"

namespace glyph {

class FBInterstitialAd : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void Show() override;

  void InitInterstitial();

 private:
  std::unique_ptr<eng::adsim::FbInterstitialAd> _interstitial;
  bool _hasImpression = false;
  OnMain main_;
};

}  // namespace glyph

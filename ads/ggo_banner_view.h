// The Google network's banner as a unit of the mediation library: a
// standard banner at the bottom of the screen, made anew when hidden.
#pragma once

#include <memory>

#include "ads/mediation/ad_unit_base.h"
#include "ads/on_main.h"
#include "platform/adsim/ggo_ads.h"

namespace glyph {

class GgoBannerView : public ADUnitBase {
 public:
  static std::unique_ptr<ADUnitBase> GenUint(const ADUnitInfo& info);
  void Init(const ADUnitInfo& info);

  void Dispose() override;
  bool occupied() const override { return false; }
  void LoadAd() override;
  void RebuildRawUnit() override;
  void DisposeRawUnit() override;
  void Show() override;
  void HideBanner() override;
  void ShowBanner() override;

  void InitBanner();
  bool hasBanner() const { return bannerView != nullptr; }

 private:
  std::unique_ptr<eng::adsim::GgoBanner> bannerView;
  OnMain main_;
};

}  // namespace glyph
